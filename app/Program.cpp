#include "app/Program.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>

#include "app/Autoplay.h"
#include "app/FrameStatsLog.h"
#include "app/HeadlessLoop.h"
#include "app/ProgramOptions.h"
#include "app/ScreenshotCommand.h"
#include "app/ScriptInterpreter.h"
#include "app/StopSignal.h"
#include "app/WindowedLoop.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "engine/platform/Application.h"
#include "engine/platform/DesktopBindings.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "game/core/SaveData.h"

namespace gw::app {

namespace fs = std::filesystem;

namespace {

constexpr const char* kBootScene = "BootScene";

// Set when the program runs as the process (not inside a test): it may own the signals.
bool gProcessEntry = false;

std::uint64_t ChooseSeed(const ProgramOptions& options) {
    if (options.seed) return *options.seed;
    std::random_device device;
    std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32) | device();
    // Logged so that any run can be repeated with --seed.
    LogInfo("seed " + std::to_string(seed));
    return seed;
}

// Queues the first scene; false with a message when it cannot be found.
bool QueueStartScene(const ProgramOptions& options, const EngineConfig& config, std::ostream& err) {
    if (!options.scene.empty()) {
        fs::path file = fs::absolute(options.scene);
        if (file.extension() != ".json") {
            err << kProgramName << ": --scene needs a .json scene file, got " << options.scene
                << "\n";
            return false;
        }
        SceneManager::LoadScene(file.string());
        return true;
    }
    fs::path boot = config.contentDir / "scenes" / (std::string(kBootScene) + ".json");
    std::error_code ec;
    if (!fs::is_regular_file(boot, ec)) {
        err << kProgramName << ": the boot scene is missing: " << boot.string() << "\n";
        return false;
    }
    SceneManager::LoadScene(kBootScene);
    return true;
}

// The bot or a script playing in a window: the same fixed frames as headless, each one shown.
// A script may save frames with `screenshot FILE.png`.
int WatchInWindow(Engine& engine, const ProgramOptions& options, std::istream* script,
                  std::ostream& out, std::ostream& err) {
    platform::WindowConfig config;
    config.title = "Gatewarden";
    config.width = options.width;
    config.height = options.height;
    config.fullscreen = false;
    config.screenshotDir = Paths::DataDir().string();
    std::string error;
    std::unique_ptr<platform::Window> window = platform::Window::Open(config, &error);
    if (!window) {
        err << kProgramName << ": cannot open a window: " << error << "\n";
        return 1;
    }
    platform::RegisterDefaultBindings();
    int status = 0;
    {
        HeadlessLoop loop(engine, options.frameTime);
        platform::Window* shown = window.get();
        loop.beforeFrame = [shown] {
            shown->PollEvents();
            if (shown->quitRequested()) Application::Quit();
        };
        // GATEWARDEN_FRAME_STATS=1: what the frames cost, every five seconds, on the log.
        FrameStatsLog stats(err);
        loop.afterFrame = [shown, &stats] {
            shown->Present();
            stats.Frame();
        };
        loop.StepFrame();
        if (script) {
            ScreenshotCommand screenshots;
            ScriptInterpreter interpreter(loop, out);
            status = interpreter.Run(*script);
        } else {
            std::ostringstream replies;
            ScriptInterpreter interpreter(loop, replies);
            Autoplay bot(interpreter, out, err, options.days, options.frameTime);
            bot.reportPause = 4.0;
            bot.temperament = ParseTemperament(options.bot).value_or(Temperament::Careful);
            status = bot.Run();
        }
    }
    window.reset();
    return status;
}

int Run(const ProgramOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
    if (!options.dataDir.empty()) Paths::SetDataDir(options.dataDir);
    std::string error;
    if (!Paths::EnsureDataDir(error)) {
        err << kProgramName << ": " << error << "\n";
        return 1;
    }
    Preferences::Reload();

    std::ifstream scriptFile;
    std::istream* script = nullptr;
    if (!options.script.empty()) {
        if (options.script == "-") {
            script = &in;
        } else {
            scriptFile.open(options.script);
            if (!scriptFile) {
                err << kProgramName << ": cannot read script " << options.script << "\n";
                return 1;
            }
            script = &scriptFile;
        }
    }

    // A script is run to its end or killed outright (a blocked read of the script would not
    // notice a stop request); the interactive loops stop cleanly on Ctrl-C.
    if (gProcessEntry && !script) InstallStopSignalHandlers();

    EngineConfig config;
    config.contentDir = Paths::DefaultContentDir();
    Log("content from " + config.contentDir.string());
    config.seed = ChooseSeed(options);
    config.headless = options.headless;
    int status = 0;
    ForgetLastSaveWrite();
    {
        Engine engine(config);
        if (!QueueStartScene(options, config, err)) return 1;
        if (options.headless) {
            // The desktop's keys too, so a script can press a key as a player would (and a
            // rebound key is the player's).
            platform::RegisterDefaultBindings();
            HeadlessLoop loop(engine, options.frameTime);
            // One frame puts the start scene in place before the first command.
            loop.StepFrame();
            if (!engine.failure().empty()) {
                err << kProgramName << ": " << engine.failure() << "\n";
                return 1;
            }
            if (script) {
                ScriptInterpreter interpreter(loop, out);
                status = interpreter.Run(*script);
            } else if (options.autoplay) {
                // The bot's own commands are not echoed: stdout carries its day lines.
                std::ostringstream replies;
                ScriptInterpreter interpreter(loop, replies);
                Autoplay bot(interpreter, out, err, options.days, options.frameTime);
                bot.temperament = ParseTemperament(options.bot).value_or(Temperament::Careful);
                bot.seed = config.seed;
                status = bot.Run();
            } else {
                loop.RunUntilQuit();
            }
        } else if (options.autoplay || script) {
            status = WatchInWindow(engine, options, script, out, err);
        } else {
            WindowedLoop loop(engine, options);
            status = loop.Run(err);
        }
        if (!engine.failure().empty()) {
            err << kProgramName << ": " << engine.failure() << "\n";
            status = 1;
        }
        // Leaving this scope unloads the scenes, so every OnDestroy runs, like closing the game.
    }
    if (options.headless) status = StatusAfterLastSave(status, err);
    if (!Preferences::Save() && status == 0) {
        err << kProgramName << ": could not save the preferences\n";
        status = 1;
    }
    // Stopped by a signal: say so in the status, the shell's way.
    if (StopSignal() != 0) status = 128 + StopSignal();
    return status;
}

}  // namespace

int RunProgram(int argc, const char* const* argv, std::istream& in, std::ostream& out,
               std::ostream& err) {
    ParseOutcome parsed = ParseProgramOptions(argc, argv, out, err);
    if (!parsed.run) return parsed.exitCode;
    if (parsed.options.verbose) SetLogVerbose(true);
    return Run(parsed.options, in, out, err);
}

int RunProgram(int argc, char** argv) {
    gProcessEntry = true;
    return RunProgram(argc, argv, std::cin, std::cout, std::cerr);
}

}  // namespace gw::app
