#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context. Opening it attaches a
// GPU device to the current engine's Renderer, so from then on every frame end draws the
// scene cameras and the UI; closing it (or destroying it) detaches the device again and the
// engine carries on headless.
//
// A windowed main loop:
//
//     gw::Engine engine({.headless = false});
//     auto window = gw::platform::Window::Open({.title = "Gatewarden"}, &error);
//     while (!window->quitRequested()) {
//         window->PollEvents();                     // keyboard, mouse, pads, fingers -> input/UI
//         engine.Step(window->hasFocus() ? dt : 0); // the caller decides how focus loss pauses
//         window->Present();
//     }
//
// Close the window before the engine it was opened with.
#include <memory>
#include <string>

namespace gw {
class Renderer;
namespace platform {

/// Preferences of the window as the player left it: full screen (0 or 1) and the windowed size.
inline constexpr const char* kFullscreenPreference = "Fullscreen";
inline constexpr const char* kWindowWidthPreference = "WindowWidth";
inline constexpr const char* kWindowHeightPreference = "WindowHeight";

struct WindowConfig {
    std::string title = "Gatewarden";
    /// Window size in screen coordinates (the drawable may be larger on high-DPI screens).
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    /// Open the window as large as the screen's usable area (width and height ignored).
    bool fillScreen = false;
    bool vsync = true;
    bool resizable = true;
    /// Hidden windows still draw (tests, benchmarks).
    bool visible = true;
    /// Where F12 saves screenshots ("" : the working directory).
    std::string screenshotDir;
};

class Window {
public:
    /// Opens the window and attaches the renderer of the current engine. Null on failure,
    /// with the reason in `error` (no display, no GL 3.3, a shader that does not compile).
    static std::unique_ptr<Window> Open(const WindowConfig& config, std::string* error = nullptr);
    /// The window that is open, or null.
    static Window* Current();

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Handles every pending event: quit, focus, resize, F11/F12, and the input devices.
    void PollEvents();
    /// Shows the frame drawn by the last engine step.
    void Present();

    /// The user closed the window (or the system asked the program to quit).
    bool quitRequested() const { return quitRequested_; }
    void ClearQuitRequest() { quitRequested_ = false; }

    /// Keyboard focus. Game time should stand still while the window does not have it.
    bool hasFocus() const { return focused_; }
    /// True once after each loss of focus (for the app to report or pause on).
    bool TakeFocusLost();

    bool fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }

    /// Window size in screen coordinates while windowed (what a next start may open at).
    void WindowedSize(int& width, int& height) const;
    void SetWindowSize(int width, int height);
    /// The usable area of the screen the window is on (without task bars), screen
    /// coordinates; 0 x 0 when the system does not say.
    void UsableScreenSize(int& width, int& height) const;

    /// Drawable size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }

    /// What a quality set-up asks for when it picks a resolution: scene cameras draw at
    /// width x height and are scaled to the window (0 x 0: the window's own size), and the
    /// window goes full screen or not. The window keeps its size on the desktop.
    void SetResolution(int width, int height, bool fullscreen);

    void SetTitle(const std::string& title);
    void SetScreenshotDir(std::string dir) { screenshotDir_ = std::move(dir); }
    /// Saves the next frame as screenshot-<date>-<time>[-n].png in the screenshot dir and
    /// returns the path it will have (what F12 does).
    std::string TakeScreenshot();

    /// Opaque SDL_Window* for platform code.
    void* nativeHandle() const { return window_; }

private:
    Window() = default;
    void HandleEvent(const void* sdlEvent);
    void UpdateSize();

    void* window_ = nullptr;   // SDL_Window*
    void* context_ = nullptr;  // SDL_GLContext
    Renderer* renderer_ = nullptr;
    bool quitRequested_ = false;
    bool focused_ = true;
    bool focusLost_ = false;
    bool fullscreen_ = false;
    int width_ = 0, height_ = 0;
    // The windowed size before full screen, given back when leaving it.
    int windowedWidth_ = 0, windowedHeight_ = 0;
    std::string screenshotDir_;
};

/// Mouse capture for looking around: while captured the cursor is hidden and mouse motion is
/// relative (it turns the view); released, the cursor is free for windows and the tablet.
void SetCursorCaptured(bool captured);
bool IsCursorCaptured();

/// Keeps the display from dimming or sleeping while the game runs.
void KeepScreenAwake(bool awake);

}  // namespace platform
}  // namespace gw
