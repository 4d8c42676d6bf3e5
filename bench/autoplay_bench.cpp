// The playing bot through days 1 and 2 of a new game, headless, the way `gatewarden --headless
// --autoplay --days 2` runs: game seconds simulated per wall second, frames, and the process's
// peak resident memory.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/Autoplay.h"
#include "app/HeadlessLoop.h"
#include "app/ScriptInterpreter.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"

namespace {

using namespace gw;
namespace fs = std::filesystem;

constexpr float kFrameTime = 1.f / 60.f;
constexpr int kDays = 2;

// The figure is a high-water mark for the whole process, so it never falls when an engine is
// destroyed and also covers start-up and the benchmark library itself.
double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_AutoplayTwoDays(benchmark::State& state) {
    double gameSeconds = 0, wallSeconds = 0, frames = 0;
    int runs = 0;
    for (auto _ : state) {
        const fs::path dir =
            fs::temp_directory_path() / ("autoplay-bench-" + std::to_string(::getpid()));
        // Clearing the directory before the run keeps leftovers of an earlier process with the
        // same id out of the new game.
        fs::remove_all(dir);
        Paths::SetDataDir(dir);
        Preferences::Reload();
        EngineConfig config;
        // Each iteration gets its own seed (5, then 6, and so on); the single iteration registered
        // below plays seed 5.
        config.seed = 5 + static_cast<std::uint64_t>(runs);
        config.headless = true;
        int status = 1;
        const auto start = std::chrono::steady_clock::now();
        {
            // The inner scope destroys the bot, interpreter, loop and engine, in that order,
            // before the wall clock is read and the directory removed. Wall time therefore
            // includes building and tearing down the engine.
            Engine engine(config);
            SceneManager::LoadScene("BootScene");
            app::HeadlessLoop loop(engine, kFrameTime);
            loop.StepFrame();
            std::ostringstream replies, out, log;
            app::ScriptInterpreter interpreter(loop, replies);
            app::Autoplay bot(interpreter, out, log, kDays, kFrameTime);
            status = bot.Run();
            // The game clock and frame count are read here, while this run's engine still exists.
            gameSeconds += Time::timeAsDouble();
            frames += static_cast<double>(Time::frameCount());
            // A zero status alone is not enough: the bot must also have filed one report per day.
            if (status != 0 || bot.Reports().size() != kDays)
                state.SkipWithError(bot.Outcome().c_str());
        }
        wallSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        Paths::SetDataDir({});
        fs::remove_all(dir);
    }
    state.counters["game_seconds"] = gameSeconds / runs;
    state.counters["frames"] = frames / runs;
    // A ratio of totals, not a mean of ratios: 1200 game seconds in 60 wall seconds would give 20.
    state.counters["game_s_per_wall_s"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}
BENCHMARK(BM_AutoplayTwoDays)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
