// Steps a 1,000-object scene for 10,000 frames: frames per second and heap allocations per
// frame. Steady-state frames (nothing created or destroyed) should allocate nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace {

std::atomic<std::uint64_t> gAllocations{0};

}  // namespace

// Every allocation of the process is counted, the engine's and the standard library's alike.
// GCC cannot see that these replacements pair malloc with free and warns once inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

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
        const std::uint64_t before = gAllocations.load(std::memory_order_relaxed);
        for (int i = 0; i < kFrames; ++i) engine.Step(kFrameTime);
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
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
