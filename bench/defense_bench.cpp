// The heaviest frame of a gate defense in the real game scene: 300 zombies on the road and at
// the gate (walking, and striking it once they stand there), 100 rifle bullets in flight and
// the defense HUD up. Reports the engine and game time of one frame (one core, no drawing)
// and the heap allocations of a steady frame, which the pools should keep at zero.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "app/HeadlessLoop.h"
#include "app/ScriptInterpreter.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "game/base/BaseManager.h"
#include "game/defense/AttackDirector.h"
#include "game/defense/DefensePrepScreen.h"
#include "game/defense/EffectPool.h"
#include "game/defense/Projectile.h"
#include "game/defense/Zombie.h"
#include "game/player/PlayerController.h"
#include "support/AllocationCounter.h"

namespace {

using namespace gw;
namespace fs = std::filesystem;

constexpr float kFrameTime = 1.f / 60.f;
constexpr int kZombies = 300;
constexpr int kProjectiles = 100;
constexpr int kBulletType = 0;
constexpr const char* kBullet = "prefabs/Defense/Bullet.json";
constexpr float kBulletSpeed = 140.f;
constexpr int kMeasuredFrames = 600;

// The tests' day-7 save: an attack night with four residents.
const fs::path kSave = fs::path(GW_SOURCE_DIR) / "tests/scenarios/saves/night_day7.txt";

double Milliseconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from)
        .count();
}

struct Night {
    Engine engine;
    app::HeadlessLoop loop;
    std::ostringstream replies;
    app::ScriptInterpreter interpreter;
    std::vector<Ref<Projectile>> bullets;
    int launched = 0;
    std::string error;

    static EngineConfig Config() {
        EngineConfig config;
        config.seed = 17;
        config.headless = true;
        return config;
    }

    Night() : engine(Config()), loop(engine, kFrameTime), interpreter(loop, replies) {
        SceneManager::LoadScene("BootScene");
        loop.StepFrame();
    }

    bool Run(const std::string& line) {
        const Json reply = interpreter.Execute(line, 1);
        if (reply.value("ok", false)) return true;
        error = line + ": " + reply.dump();
        return false;
    }

    /// Keeps `kProjectiles` bullets in the air: steep shots from the drone that hit nothing
    /// before their 20 s are up, relaunched from the pool as they come back.
    void KeepBulletsFlying() {
        EffectPool* pool = EffectPool::Existing();
        const PlayerController* player = PlayerController::Existing();
        if (!pool || !player) return;
        const Vector3 from = player->transform()->position() + Vector3(0, 2, 0);
        for (Ref<Projectile>& r : bullets) {
            Projectile* p = r.Get();
            if (p && p->flying) continue;
            if (p && p->gameObject()->activeSelf()) continue;  // lingering before its return
            p = pool->GetProjectile(kBulletType, kBullet);
            if (!p) continue;
            r = Ref<Projectile>(p);
            const float yaw = static_cast<float>(launched++) * 2.39996f;
            const Vector3 dir =
                glm::normalize(Vector3(std::cos(yaw) * 0.35f, 1.f, std::sin(yaw) * 0.35f));
            p->transform()->SetPositionAndRotation(from, math::LookRotation(dir));
            p->Launch(kBulletSpeed);
        }
    }

    int Flying() const {
        return static_cast<int>(std::count_if(bullets.begin(), bullets.end(), [](const auto& r) {
            return r.Get() && r.Get()->flying;
        }));
    }

    void Frame() {
        KeepBulletsFlying();
        loop.StepFrame();
    }
};

void BM_GateDefensePeakFrame(benchmark::State& state) {
    const fs::path dir =
        fs::temp_directory_path() / ("defense-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(kSave, dir / "Save.txt");
    std::ofstream(dir / Preferences::kFileName) << "{\"GameSave\":1}";
    Paths::SetDataDir(dir);
    Preferences::Reload();
    {
        Night night;
        if (!night.Run("until scene == \"MainMenuScene\" 2") ||
            !night.Run("click MainMenu/continueButton") ||
            !night.Run("until scene == \"GameScene\" 5") || !night.Run("until day == 7 2")) {
            state.SkipWithError(night.error.c_str());
            return;
        }
        AttackDirector* director = AttackDirector::Existing();
        BaseManager* base = BaseManager::Existing();
        DefensePrepScreen* prep = DefensePrepScreen::Existing();
        if (!director || !base || !prep) {
            state.SkipWithError("the game scene lacks the night");
            return;
        }
        // A gate that holds and a night that lasts: the frame stays at its peak.
        director->gateZombieCount = kZombies;
        director->gateZombiesPerNight = 0;
        base->gateHealthMax = 1e6f;
        prep->SetVisible(true);
        prep->StartDefense(true);
        night.bullets.resize(kProjectiles);
        // Every zombie out (one each 0.2 s), and the first crowd at the gate.
        while (director->SpawnedCount() < kZombies && Time::time() < 200.f) night.Frame();
        for (int i = 0; i < 600; ++i) night.Frame();

        double ms = 0, frames = 0, allocations = 0, walking = 0, striking = 0, flying = 0;
        // GW_BENCH_TRACE_ALLOCATIONS=1: every allocation of the measured frames prints its stack.
        const char* trace = std::getenv("GW_BENCH_TRACE_ALLOCATIONS");
        const bool tracing = trace && *trace && std::string(trace) != "0";
        for (auto _ : state) {
            const std::uint64_t before = bench::AllocationCount();
            const auto start = std::chrono::steady_clock::now();
            bench::TraceAllocations(tracing);
            for (int i = 0; i < kMeasuredFrames; ++i) night.Frame();
            bench::TraceAllocations(false);
            ms += Milliseconds(start);
            allocations += static_cast<double>(bench::AllocationCount() - before);
            frames += kMeasuredFrames;
            flying += night.Flying();
            for (Zombie* z : director->LiveZombies()) (z->Striking() ? striking : walking) += 1;
        }
        const double runs = static_cast<double>(state.iterations());
        state.counters["ms_per_frame"] = ms / frames;
        state.counters["allocs_per_frame"] = allocations / frames;
        state.counters["zombies_walking"] = walking / runs;
        state.counters["zombies_striking"] = striking / runs;
        state.counters["bullets_flying"] = flying / runs;
        state.counters["gate_blows"] = (1e6 - base->GateHealth()) / runs;
        if (director->ZombieCount() < kZombies) state.SkipWithError("zombies were lost");
    }
    Paths::SetDataDir({});
    fs::remove_all(dir);
}
BENCHMARK(BM_GateDefensePeakFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
