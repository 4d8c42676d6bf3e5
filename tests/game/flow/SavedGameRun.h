#pragma once
// The real program, headless, run on a data dir as a player's game would be, and the entries
// its save file holds afterwards.
#include <filesystem>
#include <sstream>
#include <string>

#include "app/Program.h"
#include "engine/io/Json.h"
#include "tests/game/core/FrameFixture.h"

namespace gw::testing {

/// Runs `script` headless with `seed` on `dir`; the exit status, with stdout and stderr in `out`.
inline int RunGame(const std::filesystem::path& dir, const std::filesystem::path& script,
                   std::string& out, int seed = 3) {
    const std::string dirText = dir.string(), file = script.string(),
                      seedText = std::to_string(seed);
    const char* argv[] = {"gatewarden", "--headless",    "--seed",   seedText.c_str(),
                          "--data-dir", dirText.c_str(), "--script", file.c_str()};
    std::istringstream in;
    std::ostringstream o, e;
    const int status = app::RunProgram(8, argv, in, o, e);
    out = o.str() + e.str();
    return status;
}

/// The record stored under `key` in the dir's Save.txt, or null.
inline Json SavedEntry(const std::filesystem::path& dir, const std::string& key) {
    const Json file = Json::parse(ReadAll(dir / "Save.txt"), nullptr, false);
    if (!file.is_object() || !file["entries"].contains(key)) return nullptr;
    return Json::parse(file["entries"][key].get<std::string>(), nullptr, false);
}

}  // namespace gw::testing
