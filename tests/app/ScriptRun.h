#pragma once
// Runs an automation script through the real program, headless, as `gatewarden --headless
// --seed N --data-dir DIR --script DIR/run.gw` would, and gives back what it printed.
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
