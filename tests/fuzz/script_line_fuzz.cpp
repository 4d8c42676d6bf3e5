// Any line a script may hold: split into words, numbers and values read, then run by the
// interpreter against the headless game in its game scene. A command may play only a few
// frames (the game is closed after that and a fresh one started for the next line), so a long
// `step` is no hang here; an unbounded loop that plays no frames still is.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "app/HeadlessLoop.h"
#include "app/ScriptInterpreter.h"
#include "app/ScriptLine.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Localization.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "engine/platform/Application.h"
#include "game/core/GameUtils.h"

namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1 / 30.f;
constexpr int kFramesPerLine = 30;

struct Game {
    Game() {
        gw::EngineConfig config;
        config.headless = true;
        engine = std::make_unique<gw::Engine>(config);
        loop = std::make_unique<gw::app::HeadlessLoop>(*engine, kFrame);
        loop->beforeFrame = [this] {
            if (++frames > kFramesPerLine) gw::Application::Quit();
        };
        interpreter = std::make_unique<gw::app::ScriptInterpreter>(*loop, replies);
        gw::GameUtils::SetInGameSession(true);
        gw::SceneManager::LoadScene("GameScene");
        for (int i = 0; i < 30; ++i) engine->Step(kFrame);
    }
    std::unique_ptr<gw::Engine> engine;
    std::unique_ptr<gw::app::HeadlessLoop> loop;
    std::ostringstream replies;
    std::unique_ptr<gw::app::ScriptInterpreter> interpreter;
    int frames = 0;
};

void ParseOnly(std::string_view text) {
    gw::app::ScriptLine line = gw::app::ParseScriptLine(text);
    for (std::size_t i = 0; i < line.words.size(); ++i) {
        double number = 0;
        gw::app::ParseNumber(line.Value(i), number);
        (void)line.Name(i, line.words.size() - 1);
        (void)line.Rest(i);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Never destroyed at exit: the game's statics (its data dir) may be gone by then.
    static Game* game = nullptr;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ParseOnly(text);
    // One line: the interpreter reads line by line, so a newline ends what it would see.
    text = text.substr(0, text.find('\n'));
    if (!game) {
        static const fs::path dir = [] {
            fs::path d =
                fs::temp_directory_path() / ("gw-fuzz-script-" + std::to_string(::getpid()));
            fs::create_directories(d);
            gw::Paths::SetDataDir(d);
            gw::Preferences::Reload();
            gw::Localization::Reload();
            return d;
        }();
        game = new Game();
    }
    game->frames = 0;
    game->replies.str({});
    (void)game->interpreter->Execute(text, 1);
    if (game->engine->quitRequested() || !game->engine->failure().empty()) {
        delete game;
        game = nullptr;
    }
    return 0;
}
