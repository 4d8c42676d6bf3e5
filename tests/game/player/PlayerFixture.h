#pragma once
// A headless world for the player: a floor (with its navigation mesh), the day counter and
// the money keeper (their own start-up switched off), the player from its real prefab, and
// helpers to build props, crates and trigger areas and to step time with scripted input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/automation/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Localization.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameDataManager.h"
#include "game/core/GameUtils.h"
#include "game/days/DayManager.h"
#include "game/player/CameraRig.h"
#include "game/player/Interactor.h"
#include "game/player/PlayerController.h"
#include "game/player/SupplyItem.h"

namespace gw::testing {

inline std::filesystem::path FreshPlayerDir() {
    const char* root = std::getenv("GW_TEST_TMP");
    std::filesystem::path base =
        root && *root ? std::filesystem::path(root) : std::filesystem::temp_directory_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "player-" +
                       (info ? std::string(info->test_suite_name()) + "." + info->name() : "none") +
                       "-" + std::to_string(::getpid());
    for (char& c : name)
        if (c == '/') c = '_';
    std::filesystem::path dir = base / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

class PlayerFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override {
        dataDir = FreshPlayerDir();
        Paths::SetDataDir(dataDir);
        Preferences::Reload();
        GameUtils::ForgetCachedSettings();
        Localization::Reload();
        EngineConfig config;
        config.seed = 5;
        engine = std::make_unique<Engine>(config);
        GameObject* managers = CreateObject("Managers");
        data = managers->AddComponent<GameDataManager>();
        data->SetEnabled(false);  // the tests decide the day
        data->ResetLedger();
        days = managers->AddComponent<DayManager>();
    }
    void TearDown() override {
        engine.reset();
        Preferences::Reload();
        Paths::SetDataDir({});
    }

    /// A flat floor 60 m square with its top at y = 0; with nav, the navigation mesh too.
    void Floor(bool nav = false) {
        GameObject* floor = CreateObject("Floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({60, 1, 60});
        if (nav) {
            auto* source = floor->AddComponent<NavMeshSource>();
            source->kind = NavMeshSourceKind::Walkable;
            source->size = {60, 1, 60};
        }
    }
    void BuildNav() { ASSERT_TRUE(Engine::Current().Service<NavMesh>().Build()); }

    /// A solid box (an obstacle or a platform); with nav it is cut out of the mesh.
    GameObject* Block(const std::string& name, const Vector3& centre, const Vector3& size,
                      bool nav = false) {
        GameObject* go = CreateObject(name);
        go->transform()->SetPosition(centre);
        go->AddComponent<BoxCollider>()->SetSize(size);
        if (nav) {
            auto* source = go->AddComponent<NavMeshSource>();
            source->kind = NavMeshSourceKind::Obstacle;
            source->size = size;
        }
        return go;
    }

    /// A trigger box tagged `tag` standing on the floor.
    GameObject* Area(const std::string& name, const std::string& tag, const Vector3& centre,
                     const Vector3& size) {
        GameObject* go = CreateObject(name);
        go->tag = tag;
        go->transform()->SetPosition(centre);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        return go;
    }

    /// The player from its prefab, standing at `at` facing +z, after its first frames.
    PlayerController* SpawnPlayer(const Vector3& at = {0, 0, 0}) {
        GameObject* go = Instantiate("prefabs/Player.json");
        EXPECT_NE(go, nullptr);
        if (!go) return nullptr;
        go->transform()->SetPosition(at);
        player = go->GetComponent<PlayerController>();
        interactor = go->GetComponent<Interactor>();
        rig = go->GetComponent<CameraRig>();
        Frames(2);
        return player;
    }

    /// Runs until the player has landed and may jump (0.1 s after landing).
    void Settle() {
        ASSERT_TRUE(RunUntil([&] { return player->IsGrounded(); }, 3.f));
        Run(0.3f);
    }

    /// A dynamic crate of `kind`, half a metre on each side.
    SupplyItem* Crate(const std::string& name, const Vector3& at,
                      SupplyKind kind = SupplyKind::Provisions) {
        GameObject* go = CreateObject(name);
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        auto* body = go->AddComponent<Rigidbody>();
        body->SetMass(5.f);
        auto* crate = go->AddComponent<SupplyItem>();
        crate->kind = kind;
        crate->body = Ref<Rigidbody>(body);
        return crate;
    }

    Transform* Point(const std::string& name, const Vector3& at) {
        GameObject* go = CreateObject(name);
        go->transform()->SetPosition(at);
        return go->transform();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(kFrame);
    }
    void Run(float seconds) {
        const double end = Time::timeAsDouble() + seconds - 1e-6;
        while (Time::timeAsDouble() < end) engine->Step(kFrame);
    }
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        const double end = Time::timeAsDouble() + seconds;
        while (Time::timeAsDouble() < end) {
            if (done()) return true;
            engine->Step(kFrame);
        }
        return done();
    }

    ScriptedInput& In() { return Input::Scripted(); }
    void Stick(float x, float y) {
        In().SetAxis("Horizontal", x);
        In().SetAxis("Vertical", y);
    }

    /// Runs an automation command as a script line would.
    automation::Result Command(const std::string& name, const std::vector<std::string>& args) {
        const automation::CommandFn* fn = automation::FindCommand(name);
        if (!fn) return automation::Result::Error("no command " + name);
        automation::Context ctx;
        ctx.frameTime = kFrame;
        ctx.stepFrame = [this] {
            engine->Step(kFrame);
            return true;
        };
        return (*fn)(ctx, args);
    }

    void SetDay(int day, int step = 0) {
        days->SetDay(day);
        days->SetTutorialStep(step);
    }

    Vector3 Pos() const { return player->transform()->position(); }
    static Vector2 Flat(const Vector3& v) { return {v.x, v.z}; }

    std::filesystem::path dataDir;
    std::unique_ptr<Engine> engine;
    GameDataManager* data = nullptr;
    DayManager* days = nullptr;
    PlayerController* player = nullptr;
    Interactor* interactor = nullptr;
    CameraRig* rig = nullptr;
};

}  // namespace gw::testing
