// Building and restoring 60 survivors (the most a long game keeps in the base at once), and
// then stepping a checkpoint with all of them standing about: frames spent, time, and the
// per-frame cost of their idle behaviour.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/Json.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSource.h"
#include "game/base/BaseManager.h"
#include "game/core/GameDataManager.h"
#include "game/days/DayManager.h"
#include "game/survivors/BaseResidents.h"
#include "game/survivors/Survivor.h"
#include "game/survivors/SurvivorSpawner.h"

namespace {

using namespace gw;

constexpr int kSurvivors = 60;
constexpr float kFrameTime = 1.f / 60.f;
// Ten seconds of game time at 60 frames a second; StepUntil gives up after this many.
constexpr int kMaxFrames = 600;

// A fresh engine with a floor, a navigation mesh and the managers, ready for survivors. The
// benchmarks make it outside their own timing.
struct Checkpoint {
    std::unique_ptr<Engine> engine;
    SurvivorSpawner* spawner = nullptr;

    Checkpoint() {
        // Comes first, because the objects and the navigation service below belong to the current
        // engine.
        engine = std::make_unique<Engine>();
        GameObject* floor = CreateObject("Floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        auto* source = floor->AddComponent<NavMeshSource>();
        source->kind = NavMeshSourceKind::Walkable;
        source->size = {80, 1, 80};
        // Built once the floor's source has its kind and size, and before any survivor is placed.
        Engine::Current().Service<NavMesh>().Build();
        auto* data = CreateObject("GameDataManager")->AddComponent<GameDataManager>();
        data->SetEnabled(false);  // no start-up of its own: the bench decides the day
        data->ResetLedger();
        CreateObject("DayManager")->AddComponent<DayManager>()->SetDay(6);
        CreateObject("BaseManager")->AddComponent<BaseManager>();
        CreateObject("BaseResidents")->AddComponent<BaseResidents>();
        spawner = CreateObject("SurvivorSpawner")->AddComponent<SurvivorSpawner>();
    }

    // A grid ten wide with 6 units between neighbours; the integer division picks the row. For i =
    // 37 that is column 7, row 3: x = -30 + 42 = 12, z = -30 + 18 = -12.
    Vector3 Place(int i) const { return {-30.f + (i % 10) * 6.f, 0.f, -30.f + (i / 10) * 6.f}; }

    /// Steps until every survivor says it is done; the frames it took.
    int StepUntil(const std::vector<Survivor*>& survivors, bool restored) {
        // Stays 0 if everyone is done before the first step. A result of kMaxFrames does not tell
        // whether the last survivor finished on that frame or the wait was cut off.
        int frames = 0;
        auto done = [&] {
            for (Survivor* s : survivors)
                if (!(restored ? s->isRestored : s->isSpawned)) return false;
            return true;
        };
        while (!done() && frames < kMaxFrames) {
            engine->Step(kFrameTime);
            ++frames;
        }
        return frames;
    }
};

double Seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// The counters rest on the clock started after the checkpoint is built, so they cover creating,
// spawning and stepping only. The library's own time per iteration also includes setting up the
// checkpoint.
void BM_Build60Survivors(benchmark::State& state) {
    double frames = 0, seconds = 0, made = 0;
    for (auto _ : state) {
        Checkpoint cp;
        const auto start = std::chrono::steady_clock::now();
        std::vector<Survivor*> survivors;
        for (int i = 0; i < kSurvivors; ++i) {
            Survivor* s = cp.spawner->CreateSurvivorOfSex(i % 2 ? Sex::Male : Sex::Female);
            SurvivorProfile p;
            // Ages run from 20 to 65 and then start over: i = 45 gives 65, i = 46 gives 20 again.
            p.age = 20 + i % 46;
            p.isInfected = i % 3 == 0;
            s->Spawn(cp.Place(i), p);
            survivors.push_back(s);
        }
        frames += cp.StepUntil(survivors, false);
        seconds += Seconds(start);
        made += static_cast<double>(survivors.size());
    }
    state.counters["survivors"] = made / static_cast<double>(state.iterations());
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
    // Averages over the survivors of all iterations, 3 * 60 = 180 here; the 1 avoids dividing by
    // zero if none were made.
    state.counters["ms_per_survivor"] = seconds * 1000.0 / (made ? made : 1);
}

void BM_Restore60Survivors(benchmark::State& state) {
    // The records come from built survivors, as a save file would hold them.
    std::vector<std::string> records;
    {
        // Lives only in this block, so its engine is gone before the timed loop makes the next
        // one. The records outlast it because they are plain text.
        Checkpoint cp;
        std::vector<Survivor*> survivors;
        for (int i = 0; i < kSurvivors; ++i) {
            Survivor* s = cp.spawner->CreateSurvivorOfSex(i % 2 ? Sex::Male : Sex::Female);
            SurvivorProfile p;
            p.age = 20 + i % 46;
            p.isInfected = i % 3 == 0;
            s->Spawn(cp.Place(i), p);
            survivors.push_back(s);
        }
        // Records are taken after this wait, so they describe survivors that have had their frames
        // to finish spawning.
        cp.StepUntil(survivors, false);
        for (Survivor* s : survivors) {
            SurvivorSaveRecord r = s->CreateSaveRecord();
            records.push_back(ToJsonText(r));
        }
    }
    double frames = 0, seconds = 0, made = 0;
    for (auto _ : state) {
        Checkpoint cp;
        const auto start = std::chrono::steady_clock::now();
        std::vector<Survivor*> survivors;
        for (const std::string& text : records) {
            SurvivorSaveRecord r;
            // Parsing is inside the timed part, so ms_per_survivor includes reading the JSON as
            // well as restoring.
            FromJsonText(text, r);
            // The sex is needed to create the survivor, so it is read from the record before
            // Restore applies the rest.
            Survivor* s = cp.spawner->CreateSurvivorOfSex(static_cast<Sex>(r.sex));
            s->Restore(r);
            survivors.push_back(s);
        }
        frames += cp.StepUntil(survivors, true);
        seconds += Seconds(start);
        made += static_cast<double>(survivors.size());
    }
    state.counters["survivors"] = made / static_cast<double>(state.iterations());
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
    state.counters["ms_per_survivor"] = seconds * 1000.0 / (made ? made : 1);
}

// One checkpoint serves the whole run; building it and waiting for the spawns happen before the
// loop and are not measured.
void BM_Step60IdleSurvivors(benchmark::State& state) {
    Checkpoint cp;
    std::vector<Survivor*> survivors;
    for (int i = 0; i < kSurvivors; ++i) {
        Survivor* s = cp.spawner->CreateSurvivorOfSex(i % 2 ? Sex::Male : Sex::Female);
        s->Spawn(cp.Place(i), SurvivorProfile{});
        survivors.push_back(s);
    }
    cp.StepUntil(survivors, false);
    std::uint64_t frames = 0;
    for (auto _ : state) {
        // One iteration is 600 frames, so the reported time must be divided by 600 for the cost of
        // a frame: 1200 ms would mean 2 ms each.
        for (int i = 0; i < 600; ++i) cp.engine->Step(kFrameTime);
        frames += 600;
    }
    state.counters["objects"] = static_cast<double>(SceneManager::GetActiveScene()->objectCount());
    // kIsRate divides the frame total by the measured time: 600 frames in 1.2 s show as 500.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

}  // namespace

// The iteration count is fixed instead of being chosen by the library, so the counters average
// exactly three fresh checkpoints.
BENCHMARK(BM_Build60Survivors)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Restore60Survivors)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Step60IdleSurvivors)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
