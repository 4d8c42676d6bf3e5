#pragma once
// The loop of a run with a window: real frame times, device input, drawing.
#include <ostream>

#include "app/ProgramOptions.h"

namespace gw {
class Engine;
}

namespace gw::app {

class WindowedLoop {
public:
    WindowedLoop(Engine& engine, const ProgramOptions& options) : engine_(engine), options_(options) {}
    /// Opens the window and runs until it closes or the game quits; the exit status (1 when
    /// no window could be opened, with the reason on `err`). The window is closed on return,
    /// before the engine goes.
    int Run(std::ostream& err);

private:
    Engine& engine_;
    ProgramOptions options_;
};

}  // namespace gw::app
