#pragma once
// The loop of a run with a window: real frame times, device input, drawing.
#include <string>

#include "app/ProgramOptions.h"

namespace gw {
class Engine;
}

namespace gw::app {

class WindowedLoop {
public:
    /// False when this build cannot open a window; UnavailableReason says why.
    static bool Available();
    static std::string UnavailableReason();

    WindowedLoop(Engine& engine, const ProgramOptions& options);
    /// Runs until the window closes or the game quits; the exit status.
    int Run();

private:
    Engine& engine_;
    ProgramOptions options_;
};

}  // namespace gw::app
