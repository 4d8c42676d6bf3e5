// 300 navigation agents in one crowd: time per crowd step and heap allocations per step.
// Steady state (agents walking, re-aimed when they arrive or every frame while chasing)
// should allocate nothing: neither through operator new nor through Detour's allocator.
#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"
#include <recastnavigation/DetourAlloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"

namespace {

std::atomic<std::uint64_t> gDetourAllocations{0};

void* CountedDetourAlloc(size_t size, dtAllocHint) {
    gDetourAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}

}  // namespace

namespace {

using namespace gw;

constexpr int kAgents = 300;
constexpr float kFrame = 1.f / 60.f;
constexpr float kHalf = 40.f;  // the floor is 80 x 80 m

// Deterministic points on the floor, away from the obstacles' rows.
struct Points {
    std::uint32_t state = 12345;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    Vector3 Any() { return {(Next() * 2 - 1) * (kHalf - 3), 0, (Next() * 2 - 1) * (kHalf - 3)}; }
};

struct World {
    Engine engine;
    NavMesh& nav = engine.Service<NavMesh>();
    std::vector<NavMeshAgent*> agents;
    Points points;

    World() {
        dtAllocSetCustom(CountedDetourAlloc, std::free);
        GameObject* floor = CreateObject("Floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<NavMeshSource>()->size = {2 * kHalf, 1, 2 * kHalf};
        // A few rows of crates and walls to walk around.
        for (int i = 0; i < 12; ++i) {
            GameObject* box = CreateObject("Crate");
            box->transform()->SetPosition({-30.f + 5.5f * i, 1, (i % 2 ? 10.f : -10.f)});
            auto* source = box->AddComponent<NavMeshSource>();
            source->kind = NavMeshSourceKind::Obstacle;
            source->size = {2, 2, 8};
        }
        nav.Build();
        for (int i = 0; i < kAgents; ++i) {
            GameObject* go = CreateObject("Agent");
            go->transform()->SetPosition(points.Any());
            auto* agent = go->AddComponent<NavMeshAgent>();
            agent->stoppingDistance = 0.5f;
            agents.push_back(agent);
        }
        for (NavMeshAgent* agent : agents) agent->SetDestination(points.Any());
    }
    ~World() { dtAllocSetCustom(nullptr, nullptr); }

    void RetargetArrived() {
        for (NavMeshAgent* agent : agents)
            if (agent->hasArrived()) agent->SetDestination(points.Any());
    }
};

void Report(benchmark::State& state, std::uint64_t steps, std::uint64_t allocations,
            std::uint64_t detourAllocations) {
    const double n = static_cast<double>(steps ? steps : 1);
    state.counters["agents"] = kAgents;
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / n;
    state.counters["detour_allocs_per_step"] = static_cast<double>(detourAllocations) / n;
}

// Agents walk to random points; whoever arrives gets a new one (planned at once).
void BM_CrowdStep300(benchmark::State& state) {
    World world;
    for (int i = 0; i < 120; ++i) {
        world.nav.OnFrameStart(kFrame);
        world.RetargetArrived();
    }
    std::uint64_t steps = 0;
    const std::uint64_t allocBefore = gw::bench::AllocationCount();
    const std::uint64_t detourBefore = gDetourAllocations.load();
    for (auto _ : state) {
        world.nav.OnFrameStart(kFrame);
        world.RetargetArrived();
        ++steps;
    }
    Report(state, steps, gw::bench::AllocationCount() - allocBefore, gDetourAllocations.load() - detourBefore);
}

// Every agent chases a target that moves each frame and re-aims at it every frame. Argument:
// obstacle avoidance on (1) or off (0, as zombies walk).
void BM_CrowdStepChasing300(benchmark::State& state) {
    World world;
    for (NavMeshAgent* agent : world.agents) agent->obstacleAvoidance = state.range(0) != 0;
    Vector3 target(-20, 0, 0);
    float t = 0;
    const auto aim = [&] {
        t += kFrame;
        target = {-20.f + 15.f * std::sin(0.2f * t), 0, 20.f * std::cos(0.13f * t)};
        for (NavMeshAgent* agent : world.agents) agent->SetDestination(target);
    };
    for (int i = 0; i < 120; ++i) {
        aim();
        world.nav.OnFrameStart(kFrame);
    }
    std::uint64_t steps = 0;
    const std::uint64_t allocBefore = gw::bench::AllocationCount();
    const std::uint64_t detourBefore = gDetourAllocations.load();
    for (auto _ : state) {
        aim();
        world.nav.OnFrameStart(kFrame);
        ++steps;
    }
    Report(state, steps, gw::bench::AllocationCount() - allocBefore, gDetourAllocations.load() - detourBefore);
}

// Planning alone: a new far destination for one agent.
void BM_SetDestination(benchmark::State& state) {
    World world;
    world.nav.OnFrameStart(kFrame);
    std::size_t i = 0;
    const std::uint64_t allocBefore = gw::bench::AllocationCount();
    std::uint64_t calls = 0;
    for (auto _ : state) {
        NavMeshAgent* agent = world.agents[i++ % world.agents.size()];
        const Vector3 p = agent->nextPosition();
        benchmark::DoNotOptimize(agent->SetDestination({-p.x, 0, -p.z}));
        ++calls;
    }
    Report(state, calls, gw::bench::AllocationCount() - allocBefore, 0);
}

}  // namespace

BENCHMARK(BM_CrowdStep300)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_CrowdStepChasing300)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_SetDestination)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
