#pragma once
// A small walkable world: a floor, optional obstacles and islands, agents on it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"

namespace gw::navtest {

constexpr float kFrame = 1.f / 60.f;

inline std::filesystem::path FreshDir(const std::string& label) {
    const char* root = std::getenv("GW_TEST_TMP");
    std::filesystem::path base =
        root && *root ? std::filesystem::path(root) : std::filesystem::temp_directory_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = label + "-" +
                       (info ? std::string(info->test_suite_name()) + "." + info->name() : "none") +
                       "-" + std::to_string(::getpid());
    for (char& c : name)
        if (c == '/') c = '_';
    std::filesystem::path dir = base / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

/// Box-shaped scene geometry; `center` is the box's middle in world space.
inline NavMeshSource* AddBox(const std::string& name, const Vector3& center, const Vector3& size,
                             NavMeshSourceKind kind) {
    GameObject* go = CreateObject(name);
    go->transform()->SetPosition(center);
    auto* source = go->AddComponent<NavMeshSource>();
    source->kind = kind;
    source->size = size;
    return source;
}

/// A 40 x 40 m floor whose top is at y = 0.
inline NavMeshSource* AddFloor(float extent = 40.f) {
    return AddBox("Floor", {0, -0.5f, 0}, {extent, 1, extent}, NavMeshSourceKind::Walkable);
}

/// An obstacle standing on the floor, footprint `sx` x `sz` around (x, z).
inline NavMeshSource* AddObstacle(float x, float z, float sx, float sz, float height = 2.f) {
    return AddBox("Obstacle", {x, height * 0.5f, z}, {sx, height, sz}, NavMeshSourceKind::Obstacle);
}

inline NavMeshAgent* AddAgent(const Vector3& position, float stoppingDistance = 0.5f,
                              const std::string& name = "Agent") {
    GameObject* go = CreateObject(name);
    go->transform()->SetPosition(position);
    auto* agent = go->AddComponent<NavMeshAgent>();
    agent->stoppingDistance = stoppingDistance;
    return agent;
}

/// Steps frames until `done` holds (checked after each frame); returns the frames used, or -1.
inline int StepUntil(Engine& engine, const std::function<bool()>& done, int maxFrames,
                     const std::function<void()>& eachFrame = {}) {
    for (int frame = 1; frame <= maxFrames; ++frame) {
        engine.Step(kFrame);
        if (eachFrame) eachFrame();
        if (done()) return frame;
    }
    return -1;
}

inline NavMesh& Nav() { return Engine::Current().Service<NavMesh>(); }

}  // namespace gw::navtest
