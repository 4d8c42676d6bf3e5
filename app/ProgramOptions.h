#pragma once
// The gatewarden command line.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace gw::app {

inline constexpr const char* kProgramName = "gatewarden";
inline constexpr const char* kProgramVersion = "0.1.0";

struct ProgramOptions {
    bool headless = false;
    std::string script;  // "-" reads standard input
    bool autoplay = false;
    int days = 1;
    /// The bot's temperament: careful, hasty or careless.
    std::string bot = "careful";
    std::string dataDir;
    std::optional<std::uint64_t> seed;
    float frameTime = 1.f / 60.f;
    bool windowed = false;
    int width = 1280;
    int height = 720;
    /// --size was given (else a window takes the size the player left it at, or the screen's).
    bool sizeGiven = false;
    std::string scene;  // a scene file to start at instead of the boot scene
    bool verbose = false;
};

/// What parsing decided: run with the options, or stop at once with `exitCode` (help and
/// version print to `out` and give 0; a usage error prints to `err` and gives 2).
struct ParseOutcome {
    bool run = false;
    int exitCode = 0;
    ProgramOptions options;
};

ParseOutcome ParseProgramOptions(int argc, const char* const* argv, std::ostream& out,
                                 std::ostream& err);

}  // namespace gw::app
