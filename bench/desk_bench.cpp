// The real game scene, headless, as a player stands at the checkpoint desk: start-up to the
// main menu (CPU seconds, sounds and all; it must run first in the process, before anything
// has made a clip), then steady frames at the desk on day 1 of a new game (nobody in the base)
// and on day 2 of a saved game with 60 residents (bench/data/crowd60.save.txt): wall time and
// heap allocations per frame.
//
// Under callgrind (bench/run does this) the steady frames alone are counted: collection is off
// until they start and each case dumps its own totals, named after it, so instructions per frame
// are the dump's total over `frames`:
//   valgrind --tool=callgrind --collect-atstart=no build/default/bench/desk_bench
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name) (void)(name)
#endif

#include "app/HeadlessLoop.h"
#include "app/ScriptInterpreter.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "engine/platform/DesktopBindings.h"
#include "support/AllocationCounter.h"

namespace {

using namespace gw;
namespace fs = std::filesystem;

constexpr float kFrameTime = 1.f / 60.f;
constexpr int kWarmUpFrames = 600;  // ten seconds: routines and containers settle
constexpr int kFrames = 600;

double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

/// A headless game in a data dir of its own, driven by automation commands.
class Game {
public:
    explicit Game(const std::string& saveFile) {
        dir_ = fs::temp_directory_path() / ("desk-bench-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        if (!saveFile.empty()) {
            fs::copy_file(saveFile, dir_ / "Save.txt");
            std::ofstream(dir_ / "preferences.json") << "{\n  \"GameSave\": 1\n}\n";
        }
        Paths::SetDataDir(dir_);
        Preferences::Reload();
        EngineConfig config;
        config.contentDir = Paths::DefaultContentDir();
        config.seed = 4;
        config.headless = true;
        engine_ = std::make_unique<Engine>(config);
        platform::RegisterDefaultBindings();
        SceneManager::LoadScene("BootScene");
        loop_ = std::make_unique<app::HeadlessLoop>(*engine_, kFrameTime);
        loop_->StepFrame();
        interpreter_ = std::make_unique<app::ScriptInterpreter>(*loop_, replies_);
    }
    ~Game() {
        interpreter_.reset();
        loop_.reset();
        engine_.reset();
        Paths::SetDataDir({});
        Preferences::Reload();
        fs::remove_all(dir_);
    }

    /// Runs commands until one fails; the failure, or empty.
    std::string Run(const std::vector<std::string>& lines) {
        int n = 0;
        for (const std::string& line : lines) {
            Json reply = interpreter_->Execute(line, ++n);
            if (!reply.is_null() && !reply.value("ok", false)) return line + ": " + reply.dump();
        }
        return engine_->failure();
    }
    Json Query(const std::string& what) {
        Json reply = interpreter_->Execute("query " + what, 0);
        return reply.value("value", Json());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop_->StepFrame();
    }

private:
    fs::path dir_;
    std::ostringstream replies_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<app::HeadlessLoop> loop_;
    std::unique_ptr<app::ScriptInterpreter> interpreter_;
};

void BM_StartUpToMenu(benchmark::State& state) {
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double cpu0 = ProcessCpuSeconds();
        const auto wall0 = std::chrono::steady_clock::now();
        Game game("");
        std::string failure = game.Run({"until scene == \"MainMenuScene\" 5"});
        cpu += ProcessCpuSeconds() - cpu0;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        if (!failure.empty()) state.SkipWithError(failure.c_str());
    }
    state.counters["cpu_s"] = cpu;
    state.counters["wall_s"] = wall;
}

void SteadyFrames(benchmark::State& state, Game& game, const char* dumpName) {
    game.Frames(kWarmUpFrames);
    const char* trace = std::getenv("GW_BENCH_TRACE_ALLOCATIONS");
    bench::TraceAllocations(trace && *trace && std::string(trace) != "0");
    std::uint64_t frames = 0, allocations = 0;
    double seconds = 0;
    for (auto _ : state) {
        CALLGRIND_ZERO_STATS;
        CALLGRIND_TOGGLE_COLLECT;
        const std::uint64_t before = bench::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        game.Frames(kFrames);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += bench::AllocationCount() - before;
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_DUMP_STATS_AT(dumpName);
        frames += kFrames;
    }
    bench::TraceAllocations(false);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["ms_per_frame"] = seconds * 1000.0 / static_cast<double>(frames ? frames : 1);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames ? frames : 1);
    state.counters["residents"] = game.Query("residents").get<double>();
}

// Day 1 of a new game: at the desk before the first survivor is called.
void BM_DeskFrameNoResidents(benchmark::State& state) {
    Game game("");
    std::string failure =
        game.Run({"until scene == \"MainMenuScene\" 5", "click MainMenu/newGameButton",
                  "until scene == \"GameScene\" 10", "until tutorialStep == 1 20",
                  "goto CheckpointArea", "lookat DeskView"});
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    SteadyFrames(state, game, "desk0");
}

// Day 2 of a saved game with 60 residents in the yard.
void BM_DeskFrame60Residents(benchmark::State& state) {
    Game game(GW_BENCH_DATA_DIR "/crowd60.save.txt");
    std::string failure =
        game.Run({"until scene == \"MainMenuScene\" 5", "click MainMenu/continueButton",
                  "until scene == \"GameScene\" 10", "until residents == 60 10",
                  "goto CheckpointArea", "lookat DeskView"});
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    SteadyFrames(state, game, "desk60");
}

}  // namespace

BENCHMARK(BM_StartUpToMenu)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DeskFrameNoResidents)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DeskFrame60Residents)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
