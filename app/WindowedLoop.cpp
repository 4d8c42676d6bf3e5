#include "app/WindowedLoop.h"

#include "engine/core/Engine.h"

namespace gw::app {

// The window, event pump and renderer come with the engine's platform module; until it is
// in this build a windowed run says so and stops instead of pretending to run.
bool WindowedLoop::Available() { return false; }

std::string WindowedLoop::UnavailableReason() {
    return "this build has no windowed runtime yet; run with --headless";
}

WindowedLoop::WindowedLoop(Engine& engine, const ProgramOptions& options)
    : engine_(engine), options_(options) {}

int WindowedLoop::Run() {
    (void)engine_;
    return 1;
}

}  // namespace gw::app
