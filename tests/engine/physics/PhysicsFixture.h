#pragma once
// A headless engine with helpers to build small physics scenes and step them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace gw::test {

/// Records every trigger notification its object receives.
class TriggerLog : public Component {
    GW_COMPONENT(TriggerLog)
public:
    int enters = 0;
    int exits = 0;
    std::vector<std::string> events;  // "+Name" / "-Name" of the other collider's object
    std::function<void(Collider*)> onEnter;
    std::function<void(Collider*)> onExit;

    void OnTriggerEnter(Collider* other) override {
        ++enters;
        events.push_back("+" + other->gameObject()->name);
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider* other) override {
        ++exits;
        events.push_back("-" + other->gameObject()->name);
        if (onExit) onExit(other);
    }
};

/// A door sensor as game code writes it: counts what is inside, opens on the first arrival
/// and closes when the last one has left.
class CountingDoor : public Component {
    GW_COMPONENT(CountingDoor)
public:
    int inside = 0;
    int opens = 0;
    int closes = 0;
    void OnTriggerEnter(Collider*) override {
        if (inside++ == 0) ++opens;
    }
    void OnTriggerExit(Collider*) override {
        if (--inside == 0) ++closes;
    }
};

struct PhysicsTest : ::testing::Test {
    Engine engine;

    PhysicsWorld& world() { return engine.Service<PhysicsWorld>(); }

    /// One frame is one fixed step.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(0.02f);
    }
    void Run(float seconds) { Step(static_cast<int>(std::lround(seconds / 0.02f))); }

    GameObject* Box(const std::string& name, const Vector3& position, const Vector3& size,
                    int layer = 0) {
        GameObject* go = CreateObject(name);
        go->layer = layer;
        go->transform()->SetPosition(position);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    /// The same solid as Box, but as a triangle mesh (as level geometry fed from render meshes).
    GameObject* MeshBox(const std::string& name, const Vector3& position, const Vector3& size,
                        int layer = 0) {
        GameObject* go = CreateObject(name);
        go->layer = layer;
        go->transform()->SetPosition(position);
        Vector3 h = size * 0.5f;
        std::vector<Vector3> v;
        for (int i = 0; i < 8; ++i)
            v.push_back({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
        // Two triangles per face, wound outwards.
        std::vector<std::uint32_t> idx = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                                          2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
        EXPECT_TRUE(go->AddComponent<MeshCollider>()->SetMesh(v, idx));
        return go;
    }
    /// A 40 x 40 m slab whose top face is at y = 0.
    GameObject* Ground(int layer = 0) { return Box("Ground", {0, -0.5f, 0}, {40, 1, 40}, layer); }

    GameObject* DynamicBox(const std::string& name, const Vector3& position, float size = 1.f,
                           int layer = 0) {
        GameObject* go = Box(name, position, Vector3(size), layer);
        go->AddComponent<Rigidbody>();
        return go;
    }
};

inline float Y(GameObject* go) {
    return go->transform()->position().y;
}

}  // namespace gw::test
