#include "app/WindowedLoop.h"

#include <algorithm>
#include <chrono>

#include "app/StopSignal.h"
#include "engine/core/Engine.h"
#include "engine/io/Paths.h"
#include "engine/platform/DesktopBindings.h"
#include "engine/platform/Window.h"

namespace gw::app {

namespace {
// A stall (a debugger, a dragged window) must not turn into one huge step of game time.
constexpr float kMaxFrameTime = 0.1f;
}  // namespace

int WindowedLoop::Run(std::ostream& err) {
    platform::WindowConfig config;
    config.title = "Gatewarden";
    config.width = options_.width;
    config.height = options_.height;
    config.fullscreen = !options_.windowed;
    config.screenshotDir = Paths::DataDir().string();
    std::string error;
    std::unique_ptr<platform::Window> window = platform::Window::Open(config, &error);
    if (!window) {
        err << kProgramName << ": cannot open a window: " << error << "\n";
        return 1;
    }
    platform::RegisterDefaultBindings();
    platform::KeepScreenAwake(true);
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    while (!window->quitRequested() && !engine_.quitRequested() && engine_.failure().empty() &&
           StopSignal() == 0) {
        window->PollEvents();
        Clock::time_point now = Clock::now();
        float frameTime = std::chrono::duration<float>(now - last).count();
        last = now;
        frameTime = std::clamp(frameTime, 0.f, kMaxFrameTime);
        // Game time stands still while the window is in the background.
        engine_.Step(window->hasFocus() ? frameTime : 0.f);
        window->Present();
    }
    platform::KeepScreenAwake(false);
    window.reset();
    return engine_.failure().empty() ? 0 : 1;
}

}  // namespace gw::app
