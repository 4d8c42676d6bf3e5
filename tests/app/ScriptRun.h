#pragma once
// Runs an automation script through the real program, headless, as `gatewarden --headless
// --seed N --data-dir DIR --script DIR/run.gw` would, and gives back what it printed; and what
// the tests that play the game this way share: a fresh data dir, a save at the start of a day,
// the lines that continue it from the main menu.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Program.h"
#include "engine/io/Json.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"

namespace gw::testing {

struct ScriptOutput {
    int status = -1;
    std::string out;  // one JSON reply a line
    std::string err;

    /// The replies that are JSON objects, in order.
    std::vector<Json> Replies() const {
        std::vector<Json> replies;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            Json j = Json::parse(line, nullptr, false);
            if (j.is_object()) replies.push_back(std::move(j));
        }
        return replies;
    }
};

/// An empty data dir of its own for `tag` (under GW_TEST_TMP when set).
inline std::filesystem::path FreshDir(const std::string& tag) {
    const char* root = std::getenv("GW_TEST_TMP");
    const std::filesystem::path base =
        root && *root ? std::filesystem::path(root) : std::filesystem::temp_directory_path();
    const std::filesystem::path dir = base / (tag + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

/// The text of a save at the start of `day` holding `money`, with extra entries (name to JSON
/// text).
inline std::string SaveAtStartOf(int day, int money, const Json& extra = Json::object()) {
    Json entries = {{"Day", Json({{"day", day}}).dump()},
                    {"Money", Json({{"money", money}}).dump()}};
    for (auto it = extra.begin(); it != extra.end(); ++it) entries[it.key()] = it.value();
    return Json({{"entries", entries}}).dump();
}

/// Puts `save` into `dir` as the game's save, and the preferences that offer to continue it.
inline void WriteSave(const std::filesystem::path& dir, const std::string& save) {
    std::ofstream(dir / "Save.txt") << save;
    std::ofstream(dir / "preferences.json") << R"({"GameSave": 1})";
}

/// The first lines of a script that continues the saved game from the main menu.
inline const char* const kContinueSavedGame =
    "until scene == \"MainMenuScene\" 2\n"
    "until visible:MainMenu/continueButton == true 1\n"
    "click MainMenu/continueButton\n"
    "until scene == \"GameScene\" 5\n";

/// Writes `script` to `dir`/run.gw and plays it with the data dir `dir`; afterwards the
/// process-wide data dir and preferences are reset for the next run.
inline ScriptOutput RunScript(const std::filesystem::path& dir, const std::string& script,
                              int seed) {
    {
        std::ofstream file(dir / "run.gw");
        file << script;
    }
    const std::string dirText = dir.string(), scriptText = (dir / "run.gw").string();
    const std::string seedText = std::to_string(seed);
    const char* argv[] = {"gatewarden", "--headless",    "--seed",   seedText.c_str(),
                          "--data-dir", dirText.c_str(), "--script", scriptText.c_str()};
    std::istringstream in;
    std::ostringstream out, err;
    ScriptOutput r;
    r.status = app::RunProgram(static_cast<int>(std::size(argv)), argv, in, out, err);
    r.out = out.str();
    r.err = err.str();
    Paths::SetDataDir({});
    Preferences::Reload();
    return r;
}

}  // namespace gw::testing
