// The physics world under a gate-defence load: 200 bodies stepping (time per fixed step and
// heap allocations per step) and the queries the game runs every frame (rays, sphere casts,
// 32-slot overlaps, a character controller's move) per second.
//
// Allocations are counted twice: operator new (our code and the standard library: should be
// zero per step in steady state) and Bullet's own allocator (reported for information).
#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"
#include <bullet/LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

// Counts calls, not bytes, and frees do not lower it. Relaxed order is enough because the number
// guards no other data.
std::atomic<std::uint64_t> gBulletAllocations{0};

void* CountedBulletAlloc(size_t size) {
    gBulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
// Must stay the counterpart of the malloc in CountedBulletAlloc, since main installs the two as a
// pair.
void BulletFree(void* p) {
    std::free(p);
}

}  // namespace

namespace {

using namespace gw;

constexpr int kBodies = 200;
constexpr float kStep = 0.02f;

// The fixed starting state gives each new instance the same sequence, so the yard's layout and the
// query rays repeat from run to run.
struct Points {
    std::uint32_t state = 12345;
    float Next() {  // 0..1
        // The unsigned arithmetic wraps at 2^32 by design. From 12345 the first state is 87628868;
        // dropping the low 8 bits leaves 342300, and dividing by 2^24 gives about 0.0204. The 24
        // bits kept fit a float exactly, so the result can reach 0 but not 1.
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

/// Counts what enters and leaves, as the game's area components do.
class AreaCounter : public Component {
    GW_COMPONENT(AreaCounter)
public:
    // A net count: an enter and its matching exit cancel out.
    int inside = 0;
    void OnTriggerEnter(Collider*) override { ++inside; }
    void OnTriggerExit(Collider*) override { --inside; }
};

// A yard: ground, walls, two trigger areas, 200 crates and zombies (boxes and spheres) and a
// kinematic plough that keeps sweeping through them so the pile never falls asleep.
struct Yard {
    // Declared first because the world reference below is initialised from it and the constructor
    // creates objects in its scene. Members are destroyed in reverse order, so the engine also
    // goes last; the raw pointers here own nothing.
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    PhysicsWorld& world = engine->Service<PhysicsWorld>();
    std::vector<Rigidbody*> bodies;
    GameObject* plough = nullptr;
    CharacterController* player = nullptr;
    int frame = 0;

    // Adds a collider but no Rigidbody; a caller that wants a moving body adds one itself, as the
    // plough does.
    GameObject* Box(const char* name, Vector3 pos, Vector3 size, int layer = 0) {
        GameObject* go = CreateObject(name);
        go->layer = layer;
        go->transform()->SetPosition(pos);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }

    Yard() {
        // One metre thick and centred at -0.5, so the walking surface lies at y = 0.
        Box("Ground", {0, -0.5f, 0}, {60, 1, 60});
        // The step of 2 makes side take just -1 and 1, giving two pairs of walls whose inner faces
        // stand 14.5 m from the centre.
        for (int side = -1; side <= 1; side += 2) {
            Box("WallX", {side * 15.f, 1.5f, 0}, {1, 3, 30});
            Box("WallZ", {0, 1.5f, side * 15.f}, {30, 3, 1});
        }
        for (int i = 0; i < 2; ++i) {
            GameObject* area = Box("Area", {i ? 6.f : -6.f, 1, 0}, {6, 2, 6});
            area->GetComponent<BoxCollider>()->SetIsTrigger(true);
            area->AddComponent<AreaCounter>();
        }
        Points p;
        for (int i = 0; i < kBodies; ++i) {
            // Integer division stacks the bodies in four layers of 50: i = 49 starts at height
            // 0.5, i = 50 at 1.5 and i = 199 at 3.5. Braces fix the order of the Next() calls as
            // left to right, which keeps the layout repeatable.
            Vector3 pos{(p.Next() * 2 - 1) * 12, 0.5f + static_cast<float>(i / 50),
                        (p.Next() * 2 - 1) * 12};
            // Odd indices become boxes on layer 0 and even ones spheres on layer 11, 100 of each.
            // The masked queries below rely on that 11.
            GameObject* go = CreateObject(i % 2 ? "Crate" : "Zombie");
            go->layer = i % 2 ? 0 : 11;
            go->transform()->SetPosition(pos);
            if (i % 2)
                go->AddComponent<BoxCollider>()->SetSize(Vector3(0.8f));
            else
                go->AddComponent<SphereCollider>()->SetRadius(0.4f);
            bodies.push_back(go->AddComponent<Rigidbody>());
        }
        // As wide as the 24 m span the bodies are scattered over, with its lower edge at ground
        // level, so it meets the bottom layer. Being kinematic, it goes where Step() puts it and
        // is not pushed back by the pile.
        plough = Box("Plough", {0, 0.6f, -12}, {24, 1.2f, 0.5f});
        plough->AddComponent<Rigidbody>()->SetIsKinematic(true);

        GameObject* body = CreateObject("Player");
        body->transform()->SetPosition({0, 0, 13});
        player = body->AddComponent<CharacterController>();
        player->SetRadius(0.3f);
        player->SetHeight(1.8f);
        // Half the height of 1.8, which puts the object's origin at the feet.
        player->SetCenter({0, 0.9f, 0});
        engine->Step(kStep);
    }

    // Drives the physics world directly instead of calling engine->Step, so the timings leave out
    // the rest of an engine frame.
    void Step() {
        // The plough crosses the yard and back every 12 s.
        float t = static_cast<float>(frame++) * kStep;
        // Phase runs from 0 to 2: below 1 the plough goes out, above it comes back. At t = 3 it is
        // 0.5 and z = 0; at t = 6 it is 1 and z = 12; at t = 9 it is 1.5 and z = 0 again. That is
        // 0.08 m per step, with no jump at either end.
        float phase = std::fmod(t, 12.f) / 6.f;
        float z = phase < 1 ? -12 + 24 * phase : 12 - 24 * (phase - 1);
        plough->transform()->SetPosition({0, 0.6f, z});
        world.OnFixedStep(kStep);
    }
};

void BM_Step200Bodies(benchmark::State& state) {
    Yard yard;
    for (int i = 0; i < 300; ++i) yard.Step();  // settle into a lively steady state
    // Both counters are read after the warm-up, so allocations from building and settling the yard
    // are left out of the per-step figures.
    std::uint64_t ours = gw::bench::AllocationCount();
    std::uint64_t bullet = gBulletAllocations.load();
    std::uint64_t steps = 0;
    for (auto _ : state) {
        yard.Step();
        ++steps;
    }
    // A snapshot after the last step, showing whether the plough really kept the pile moving; a
    // low number would mean the timing covered mostly sleeping bodies.
    int awake = 0;
    for (Rigidbody* rb : yard.bodies) awake += rb->IsSleeping() ? 0 : 1;
    state.counters["allocs/step"] =
        static_cast<double>(gw::bench::AllocationCount() - ours) / static_cast<double>(steps);
    state.counters["bullet allocs/step"] =
        static_cast<double>(gBulletAllocations.load() - bullet) / static_cast<double>(steps);
    state.counters["awake bodies"] = awake;
    state.SetItemsProcessed(static_cast<std::int64_t>(steps));
}
BENCHMARK(BM_Step200Bodies)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Shared frame for the query benchmarks: the callable takes an origin and a direction and returns
// whether it hit. The yard is settled first and then left unstepped, so every query sees the same
// frozen scene. Drawing the random ray is part of the measured time.
template <class Query>
void RunQueries(benchmark::State& state, Query query) {
    Yard yard;
    for (int i = 0; i < 300; ++i) yard.Step();
    Points p;
    std::uint64_t ours = gw::bench::AllocationCount();
    std::uint64_t bullet = gBulletAllocations.load();
    std::uint64_t count = 0;
    int hits = 0;
    for (auto _ : state) {
        // Origins stay within 14 m of the centre and between 0.2 and 2.7 m high, inside the walls
        // and below their 3 m tops. Directions are not normalised here and point level or slightly
        // down.
        Vector3 from{(p.Next() * 2 - 1) * 14, 0.2f + p.Next() * 2.5f, (p.Next() * 2 - 1) * 14};
        Vector3 dir{p.Next() * 2 - 1, -0.3f * p.Next(), p.Next() * 2 - 1};
        hits += query(from, dir) ? 1 : 0;
        ++count;
    }
    // Keeps the hit count, and with it the query results, from being optimised away.
    benchmark::DoNotOptimize(hits);
    state.counters["hit rate"] = static_cast<double>(hits) / static_cast<double>(count);
    state.counters["allocs/query"] =
        static_cast<double>(gw::bench::AllocationCount() - ours) / static_cast<double>(count);
    state.counters["bullet allocs/query"] =
        static_cast<double>(gBulletAllocations.load() - bullet) / static_cast<double>(count);
    state.SetItemsProcessed(static_cast<std::int64_t>(count));
}

void BM_Raycast(benchmark::State& state) {
    RunQueries(state, [](const Vector3& from, const Vector3& dir) {
        RaycastHit hit;
        return Physics::Raycast(from, dir, 30, hit, kAllLayers);
    });
}
BENCHMARK(BM_Raycast);

void BM_RaycastZombiesOnly(benchmark::State& state) {
    RunQueries(state, [](const Vector3& from, const Vector3& dir) {
        RaycastHit hit;
        // Only the spheres on layer 11 can be hit; crates, walls and ground are filtered out by
        // the mask.
        return Physics::Raycast(from, dir, 30, hit, LayerMask::Of(11));
    });
}
BENCHMARK(BM_RaycastZombiesOnly);

void BM_SphereCast(benchmark::State& state) {
    RunQueries(state, [](const Vector3& from, const Vector3& dir) {
        RaycastHit hit;
        return Physics::SphereCast(from, 0.3f, dir, 10, hit);
    });
}
BENCHMARK(BM_SphereCast);

void BM_OverlapSphere32(benchmark::State& state) {
    // The direction is ignored but still drawn, so the origins match those of the other queries.
    // The buffer's 32 slots cap the result, and finding one collider already counts as a hit.
    RunQueries(state, [](const Vector3& from, const Vector3&) {
        Collider* buffer[32];
        return Physics::OverlapSphere(from, 4.f, buffer, 32, LayerMask::Of(11)) > 0;
    });
}
BENCHMARK(BM_OverlapSphere32);

// Has its own loop because the fall speed and position carry over from one move to the next.
void BM_ControllerMove(benchmark::State& state) {
    Yard yard;
    for (int i = 0; i < 300; ++i) yard.Step();
    std::uint64_t ours = gw::bench::AllocationCount();
    std::uint64_t moves = 0;
    float vy = 0;
    for (auto _ : state) {
        // Walk in a circle along the yard's south wall, with gravity, as the player does.
        float a = static_cast<float>(moves++) * 0.01f;
        // On the ground a constant -2 keeps pressing the controller down; in the air each move
        // adds 0.1962 m/s of fall, so -2 becomes -2.1962.
        vy = yard.player->isGrounded() ? -2.f : vy - 9.81f * kStep;
        // At 3 m/s and 0.01 rad per 0.02 s move, the free path would be a circle of 6 m radius
        // starting at z = 13. It would cross the wall face at 14.5, so some moves have to resolve
        // a wall contact.
        yard.player->Move(Vector3(std::cos(a) * 3, vy, std::sin(a) * 3) * kStep);
    }
    state.counters["allocs/move"] =
        static_cast<double>(gw::bench::AllocationCount() - ours) / static_cast<double>(moves);
    state.SetItemsProcessed(static_cast<std::int64_t>(moves));
}
BENCHMARK(BM_ControllerMove);

}  // namespace

int main(int argc, char** argv) {
    // Must come before anything makes Bullet allocate, or a block from its default allocator could
    // end up in BulletFree. This is why the file has its own main.
    btAlignedAllocSetCustom(CountedBulletAlloc, BulletFree);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
