// Steps a 1,000-object scene for 10,000 frames: frames per second and heap allocations per
// frame. Steady-state frames (nothing created or destroyed) should allocate nothing.
#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace {

using namespace gw;

constexpr int kObjects = 1000;
constexpr int kFrames = 10000;
constexpr float kFrameTime = 1.f / 60.f;

// Typical per-frame work: move and turn every frame, a little physics-step work.
class Drifter final : public Component {
    GW_COMPONENT(Drifter)
public:
    float phase = 0;
    void Update() override {
        phase += Time::deltaTime();
        transform()->SetLocalPosition({std::sin(phase), 0, std::cos(phase)});
        transform()->Rotate({0, 30 * Time::deltaTime(), 0});
    }
    void FixedUpdate() override { velocity += 0.001f; }
    float velocity = 0;
};

// Waits in a loop, the way long character actions do.
class Waiter final : public Component {
    GW_COMPONENT(Waiter)
public:
    int wakes = 0;
    void Start() override { StartRoutine(Loop()); }
    Routine Loop() {
        for (;;) {
            co_await WaitSeconds(0.25f);
            ++wakes;
            co_await NextFrame();
        }
    }
};

// A hundred parents with nine children each; every object drifts.
void BuildScene(bool withRoutines) {
    for (int p = 0; p < kObjects / 10; ++p) {
        GameObject* parent = CreateObject("Group" + std::to_string(p));
        parent->AddComponent<Drifter>();
        for (int c = 0; c < 9; ++c) {
            GameObject* child = CreateObject("Member" + std::to_string(c), parent->transform());
            child->AddComponent<Drifter>();
            if (withRoutines && c == 0) child->AddComponent<Waiter>();
        }
    }
}

void RunFrames(benchmark::State& state, bool withRoutines) {
    Engine engine;
    BuildScene(withRoutines);
    // Warm-up: Start runs, containers reach their steady size.
    for (int i = 0; i < 120; ++i) engine.Step(kFrameTime);

    std::uint64_t frames = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = gw::bench::AllocationCount();
        for (int i = 0; i < kFrames; ++i) engine.Step(kFrameTime);
        allocations += gw::bench::AllocationCount() - before;
        frames += kFrames;
    }
    state.counters["objects"] = static_cast<double>(SceneManager::GetActiveScene()->objectCount());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames ? frames : 1);
}

void BM_Step1000Objects(benchmark::State& state) { RunFrames(state, false); }
void BM_Step1000ObjectsWithRoutines(benchmark::State& state) { RunFrames(state, true); }

}  // namespace

BENCHMARK(BM_Step1000Objects)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Step1000ObjectsWithRoutines)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
