/*
 * Builds the scene the defense tests share and hands its parts to them as protected pointers.
 * SetUp keeps an order: the floor and its nav mesh first, then the managers, panels and effect
 * pool, and last the director, which is activated only after its lists are filled. A derived
 * fixture with a SetUp of its own calls this one first and adds to the scene. Point, MakePanel and
 * ZombieAt are small factories for the things a scene needs several of.
 */
#pragma once
// A small night: a walkable, solid floor, the money keeper, the day, the base manager with
// its health maxima, the director with two spawn points, a gate point and the real zombie and
// truck templates, the effect pool with the real impacts, and the two end panels.
#include <vector>

#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/CanvasGroup.h"
#include "game/base/BaseManager.h"
#include "game/core/GameDataManager.h"
#include "game/days/DayManager.h"
#include "game/defense/AttackDirector.h"
#include "game/defense/DefeatPanel.h"
#include "game/defense/EffectPool.h"
#include "game/defense/VictoryPanel.h"
#include "game/defense/Zombie.h"
#include "game/survivors/BaseResidents.h"
#include "tests/game/core/FrameFixture.h"

namespace gw::testing {

class DefenseFixture : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        GameObject* floor = CreateObject("Floor");
        // The box is 1 high, so with its centre at -0.5 its top lies at y = 0, the height at which
        // the points and zombies are placed.
        floor->transform()->SetPosition({0, -0.5f, 0});
        auto* source = floor->AddComponent<NavMeshSource>();
        source->kind = NavMeshSourceKind::Walkable;
        source->size = {80, 1, 80};
        floor->AddComponent<BoxCollider>()->SetSize({80, 1, 80});
        // Built only once the floor's source exists, as the mesh is made from it; without a mesh
        // no agent could walk, so a failure ends the set-up here.
        ASSERT_TRUE(Engine::Current().Service<NavMesh>().Build());

        data = CreateObject("GameDataManager")->AddComponent<GameDataManager>();
        data->SetEnabled(false);
        data->ResetLedger();
        days = CreateObject("DayManager")->AddComponent<DayManager>();
        base = CreateObject("BaseManager")->AddComponent<BaseManager>();
        // Tests calculate with these two maxima, for example 50 - 2 = 48 for the gate and 40 - 4 =
        // 36 for the convoy; changing them changes those results.
        base->gateHealthMax = 50.f;
        base->convoyHealthMax = 40.f;
        block = CreateObject("BaseResidents")->AddComponent<BaseResidents>();

        victory = MakePanel<VictoryPanel>("VictoryPanel");
        defeat = MakePanel<DefeatPanel>("DefeatPanel");
        pool = CreateObject("EffectPool")->AddComponent<EffectPool>();
        // One template for each surface, pushed in order, so the index in the list is the number
        // in the file name: index 5 is Impact5.json.
        for (int i = 0; i < EffectPool::kSurfaceCount; ++i)
            pool->impactTemplates.push_back("prefabs/Defense/Impact" + std::to_string(i) + ".json");

        GameObject* directorObject = CreateObject("AttackDirector");
        directorObject->SetActive(false);  // awake once its lists are filled
        director = directorObject->AddComponent<AttackDirector>();
        director->gatePoint = Ref<Transform>(Point("GatePoint", {0, 0, -20})->transform());
        director->gateSpawnPoints = {Ref<Transform>(Point("Spawn0", {-6, 0, 10})->transform()),
                                     Ref<Transform>(Point("Spawn1", {6, 0, 10})->transform())};
        director->convoySpawnPoints = {
            Ref<Transform>(Point("ConvoySpawn0", {8, 0, 0})->transform())};
        director->convoyStart = Ref<Transform>(Point("ConvoyStart", {0, 0, -30})->transform());
        // The path runs along z at -20, -5 and 10. The halt index of 1 set below picks the middle
        // point, z = -5.
        for (int i = 0; i < 3; ++i)
            director->convoyPath.emplace_back(Point("ConvoyPoint" + std::to_string(i),
                                                    {0, 0, -20.f + 15.f * static_cast<float>(i)})
                                                  ->transform());
        director->zombieTemplates = {"prefabs/Defense/Zombie0.json",
                                     "prefabs/Defense/Zombie1.json"};
        director->truckTemplate = "prefabs/Defense/ConvoyTruck.json";
        // Small defaults that tests count on. A test that needs another number sets it before it
        // starts the defense.
        director->gateZombieCount = 3;
        director->convoyZombieCount = 2;
        director->haltPointIndex = 1;
        directorObject->SetActive(true);
    }

    GameObject* Point(const std::string& name, const Vector3& at) {
        GameObject* go = CreateObject(name);
        go->transform()->SetPosition(at);
        return go;
    }

    template <class T>
    T* MakePanel(const char* name) {
        GameObject* go = CreateObject(name);
        T* panel = go->AddComponent<T>();
        panel->panel = Ref<CanvasGroup>(go->AddComponent<CanvasGroup>());
        // Called by hand after the canvas group is assigned, so that this Awake finds it.
        panel->Awake();
        return panel;
    }

    /// A zombie of the real template standing at `at`, registered with the director.
    Zombie* ZombieAt(const Vector3& at, ZombieMode mode = ZombieMode::Idle) {
        GameObject* go = Instantiate("prefabs/Defense/Zombie0.json");
        Zombie* z = go ? go->GetComponent<Zombie>() : nullptr;
        // Null when the prefab could not be made or carries no Zombie; nothing is registered then.
        if (!z) return nullptr;
        z->Warp(at);
        z->mode = mode;
        // A zombie counts in the director's numbers only once registered; the death of an
        // unregistered one is ignored.
        director->Register(z);
        return z;
    }

    // Not owned: the objects belong to the scene and nothing here deletes them. GoogleTest makes a
    // new fixture for each test, so SetUp fills these afresh.
    GameDataManager* data = nullptr;
    DayManager* days = nullptr;
    BaseManager* base = nullptr;
    BaseResidents* block = nullptr;
    VictoryPanel* victory = nullptr;
    DefeatPanel* defeat = nullptr;
    EffectPool* pool = nullptr;
    AttackDirector* director = nullptr;
};

}  // namespace gw::testing
