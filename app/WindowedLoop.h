#pragma once
// The loop of a run with a window: real frame times, device input, drawing.
#include <ostream>

#include "app/ProgramOptions.h"

namespace gw {
class Engine;
namespace platform {
class Window;
struct WindowConfig;
}  // namespace platform
}  // namespace gw

namespace gw::app {

class WindowedLoop {
public:
    WindowedLoop(Engine& engine, const ProgramOptions& options)
        : engine_(engine), options_(options) {}
    /// Opens the window and runs until it closes or the game quits; the exit status (1 when
    /// no window could be opened, with the reason on `err`). The window is closed on return,
    /// before the engine goes.
    int Run(std::ostream& err);

    /// The window a run opens: full screen when the player chose it (and --windowed is not
    /// given), the --size, else the size the player left it at, else as large as the screen.
    static platform::WindowConfig Config(const ProgramOptions& options);

    /// Stores full screen or not and the windowed size for the next start.
    static void Remember(const platform::Window& window);

private:
    Engine& engine_;
    ProgramOptions options_;
};

}  // namespace gw::app
