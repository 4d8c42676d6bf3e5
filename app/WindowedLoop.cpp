#include "app/WindowedLoop.h"

#include <algorithm>
#include <chrono>

#include "app/FrameStatsLog.h"
#include "app/StopSignal.h"
#include "engine/core/Engine.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "engine/platform/Application.h"
#include "engine/platform/DesktopBindings.h"
#include "engine/platform/Window.h"

namespace gw::app {

namespace {
// A stall (a debugger, a dragged window) must not turn into one huge step of game time.
constexpr float kMaxFrameTime = 0.1f;

// The window as the player left it: full screen or not, and its size when windowed.
constexpr const char* kFullscreenKey = platform::kFullscreenPreference;
constexpr const char* kWindowWidthKey = platform::kWindowWidthPreference;
constexpr const char* kWindowHeightKey = platform::kWindowHeightPreference;
constexpr int kMinWindowSide = 320;
constexpr int kMaxWindowSide = 16384;

bool StoredSize(int& width, int& height) {
    if (!Preferences::HasKey(kWindowWidthKey) || !Preferences::HasKey(kWindowHeightKey))
        return false;
    width = Preferences::GetInt(kWindowWidthKey, 0);
    height = Preferences::GetInt(kWindowHeightKey, 0);
    auto fits = [](int side) { return side >= kMinWindowSide && side <= kMaxWindowSide; };
    return fits(width) && fits(height);
}

}  // namespace

platform::WindowConfig WindowedLoop::Config(const ProgramOptions& options) {
    platform::WindowConfig config;
    config.title = "Gatewarden";
    config.screenshotDir = Paths::DataDir().string();
    // Windowed unless the player chose full screen (a stored value other than 0 or 1 is
    // not a choice); --windowed overrides the choice for this run.
    config.fullscreen = !options.windowed && Preferences::GetInt(kFullscreenKey, 0) == 1;
    if (options.sizeGiven) {
        config.width = options.width;
        config.height = options.height;
    } else if (!StoredSize(config.width, config.height)) {
        // The first start: a window as large as the screen, not full screen.
        config.fillScreen = true;
    }
    return config;
}

int WindowedLoop::Run(std::ostream& err) {
    const platform::WindowConfig config = Config(options_);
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
    FrameStatsLog stats(err);
    while (!engine_.quitRequested() && engine_.failure().empty()) {
        window->PollEvents();
        // Closing the window or a stop signal leaves the way the game's Quit does.
        if (window->quitRequested() || StopSignal() != 0) {
            window->ClearQuitRequest();
            Application::Quit();
            break;
        }
        Clock::time_point now = Clock::now();
        float frameTime = std::chrono::duration<float>(now - last).count();
        last = now;
        frameTime = std::clamp(frameTime, 0.f, kMaxFrameTime);
        // Game time stands still while the window is in the background.
        engine_.Step(window->hasFocus() ? frameTime : 0.f);
        window->Present();
        stats.Frame();
    }
    Remember(*window);
    platform::KeepScreenAwake(false);
    window.reset();
    return engine_.failure().empty() ? 0 : 1;
}

void WindowedLoop::Remember(const platform::Window& window) {
    Preferences::SetInt(kFullscreenKey, window.fullscreen() ? 1 : 0);
    if (window.fullscreen()) return;
    int width = 0, height = 0;
    window.WindowedSize(width, height);
    if (width >= kMinWindowSide && height >= kMinWindowSide) {
        Preferences::SetInt(kWindowWidthKey, width);
        Preferences::SetInt(kWindowHeightKey, height);
    }
}

}  // namespace gw::app
