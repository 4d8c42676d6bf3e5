#pragma once
// `screenshot FILE.png` for scripts that run in a window (--windowed --script): saves the next
// drawn frame. Registered for the lifetime of the object; a headless run has no such command.
namespace gw::app {

class ScreenshotCommand {
public:
    ScreenshotCommand();
    ~ScreenshotCommand();
    ScreenshotCommand(const ScreenshotCommand&) = delete;
    ScreenshotCommand& operator=(const ScreenshotCommand&) = delete;
};

}  // namespace gw::app
