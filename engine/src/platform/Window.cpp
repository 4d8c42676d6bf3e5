/*
 * Owns the SDL window and its OpenGL context, one window at a time, and connects them to the
 * renderer and the input module. Open builds in layers (SDL, window, context, device) and undoes
 * the earlier ones when a later one fails; the destructor takes them down in reverse. PollEvents
 * passes each event to HandleEvent, which deals with quitting, focus, resizing and two hotkeys
 * itself and forwards the rest to input::sdl with the window-to-pixel scale. The cursor and
 * screen-saver wishes live outside the window, so they can be set before one exists.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputFeed.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/Screen.h"
#include "platform/SdlInput.h"
#include "platform/WindowIcon.h"
#include "render/GlDevice.h"

namespace gw::platform {

namespace {
// Not an owner: Open's caller holds the window, and the destructor clears this.
Window* gCurrent = nullptr;
// What was asked for, not what SDL is doing now. It stays true while focus is away, so that
// regaining focus can restore the capture.
bool gCursorCaptured = false;
bool gKeepAwake = false;

SDL_Window* Sdl(void* w) {
    return static_cast<SDL_Window*>(w);
}
}  // namespace

Window* Window::Current() {
    return gCurrent;
}

// Returns null on failure, with the reason logged and also stored in `error` if that is given.
// gCurrent is set only near the end, so a failed attempt does not block the next one.
std::unique_ptr<Window> Window::Open(const WindowConfig& config, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<Window> {
        if (error) *error = why;
        LogError(why);
        return nullptr;
    };
    if (gCurrent) return fail("a window is already open");
    if (!Engine::HasCurrent()) return fail("no engine to draw for");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(std::string("cannot start video: ") + SDL_GetError());
    // Pads are optional: a machine without the subsystem still gets its window.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        LogWarning(std::string("game controllers unavailable: ") + SDL_GetError());

    // These must be set before SDL_CreateWindow, since SDL chooses the window's pixel format from
    // them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // Desktop fullscreen covers the screen at its current mode instead of switching the display's
    // resolution.
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= config.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;

    int width = config.width, height = config.height;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    SDL_Rect usable;
    // Takes the area of display 0 left free by bars and docks. If SDL cannot tell or reports an
    // empty area, the configured size is used, centred.
    if (config.fillScreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 &&
        usable.h > 0) {
        width = usable.w;
        height = usable.h;
        x = usable.x;
        y = usable.y;
    }
    std::unique_ptr<Window> w(new Window());
    w->window_ = SDL_CreateWindow(config.title.c_str(), x, y, std::max(1, width),
                                  std::max(1, height), flags);
    if (!w->window_) {
        std::string why = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        return fail(why);
    }
    SetWindowIcon(Sdl(w->window_));
    w->context_ = SDL_GL_CreateContext(Sdl(w->window_));
    if (!w->context_) {
        std::string why = std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError();
        SDL_DestroyWindow(Sdl(w->window_));
        // Cleared because `w` is destroyed on return, and its destructor would otherwise destroy
        // the same window again.
        w->window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        return fail(why);
    }
    // Must come before the swap interval, which applies to whichever context is current.
    SDL_GL_MakeCurrent(Sdl(w->window_), w->context_);
    SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);

    auto device = std::make_unique<render::GlDevice>();
    if (!device->ok()) {
        std::string why = "the renderer cannot start: " + device->error();
        // Device, context, window: each is released while the thing it was built on still exists.
        device.reset();
        SDL_GL_DeleteContext(w->context_);
        SDL_DestroyWindow(Sdl(w->window_));
        w->context_ = w->window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        return fail(why);
    }
    w->renderer_ = &Renderer::Get();
    w->fullscreen_ = config.fullscreen;
    // Remembers the size to return to. SetFullscreen records it only when switching on, which a
    // window that starts in fullscreen has not gone through.
    if (config.fullscreen) {
        w->windowedWidth_ = width;
        w->windowedHeight_ = height;
    }
    w->screenshotDir_ = config.screenshotDir;
    // Fills width_ and height_, which the lines below read.
    w->UpdateSize();
    w->renderer_->AttachDevice(std::move(device));
    w->renderer_->SetScreenSize(w->width_, w->height_);

    SDL_DisplayMode mode;
    // SDL returns a negative index when it cannot tell the display; the max turns that into
    // display 0.
    if (SDL_GetDesktopDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(Sdl(w->window_))), &mode) ==
        0)
        w->renderer_->SetDisplaySize(mode.w, mode.h);
    else
        w->renderer_->SetDisplaySize(w->width_, w->height_);

    // Has to precede KeepScreenAwake, which only stores its argument while there is no current
    // window.
    gCurrent = w.get();
    KeepScreenAwake(gKeepAwake);
    input::sdl::Start();
    Log("Window open: " + std::to_string(w->width_) + "x" + std::to_string(w->height_) + ", " +
        w->renderer_->deviceInfo().graphicsDeviceName);
    return w;
}

// The order matters. Pads are closed while their subsystem still runs, the cursor is released
// while gCurrent still points here, and the context is made current before the device is detached.
// gCurrent is cleared last.
Window::~Window() {
    input::sdl::Stop();
    if (gCursorCaptured) SetCursorCaptured(false);
    if (window_ && context_) SDL_GL_MakeCurrent(Sdl(window_), context_);
    // The engine may already be gone if the caller broke the order; only touch a live one.
    if (renderer_ && Renderer::Find() == renderer_) {
        renderer_->DetachDevice();
    }
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(Sdl(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    if (gCurrent == this) gCurrent = nullptr;
}

// Measures in drawable pixels: a 1280x720 window on a 2x display gives 2560x1440. Both sides are
// kept at 1 or more, so a zero-sized drawable does not reach the renderer or Screen.
void Window::UpdateSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(Sdl(window_), &w, &h);
    width_ = std::max(1, w);
    height_ = std::max(1, h);
    if (Renderer::Find() == renderer_ && renderer_) renderer_->SetScreenSize(width_, height_);
    if (Engine::HasCurrent()) Screen::SetSize(width_, height_);
}

void Window::PollEvents() {
    input::sdl::BeginFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(&e);
    input::sdl::EndFrame();
}

void Window::HandleEvent(const void* raw) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    switch (e.type) {
        case SDL_QUIT:
            quitRequested_ = true;
            return;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Set only on the change from focused to unfocused, and kept until
                    // TakeFocusLost reads it, even if focus has returned by then.
                    if (focused_) focusLost_ = true;
                    focused_ = false;
                    input::sdl::FocusLost();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    // The capture was dropped with the focus; give it back as it was.
                    if (gCursorCaptured) SDL_SetRelativeMouseMode(SDL_TRUE);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                // One resize can send both events. UpdateSize measures afresh, so running it twice
                // does no harm.
                case SDL_WINDOWEVENT_RESIZED:
                    UpdateSize();
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    quitRequested_ = true;
                    break;
                default:
                    break;
            }
            return;
        case SDL_KEYDOWN:
            // The press of F11 or F12 stops here and does not reach the key bindings. The release
            // is forwarded, as are repeats, which input::sdl drops.
            if (!e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F11) {
                ToggleFullscreen();
                return;
            }
            if (!e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F12) {
                TakeScreenshot();
                return;
            }
            break;
        default:
            break;
    }
    // Window pixels may differ from drawable pixels on high-DPI screens.
    int ww = 1, wh = 1;
    // Read for each forwarded event, since an earlier event in the same batch may have resized the
    // window. A 2560 pixel drawable in a 1280 wide window gives a scale of 2.
    SDL_GetWindowSize(Sdl(window_), &ww, &wh);
    input::sdl::HandleEvent(e, float(width_) / float(std::max(1, ww)),
                            float(height_) / float(std::max(1, wh)), width_, height_);
}

// The window's present size in window units, also while fullscreen; it does not return the
// remembered windowed size. Without a window both are 0.
void Window::WindowedSize(int& width, int& height) const {
    width = height = 0;
    if (window_) SDL_GetWindowSize(Sdl(window_), &width, &height);
}

void Window::SetWindowSize(int width, int height) {
    if (!window_ || width < 1 || height < 1) return;
    SDL_SetWindowSize(Sdl(window_), width, height);
    // Kept in the middle of the screen rather than growing off its edge.
    if (!fullscreen_)
        SDL_SetWindowPosition(Sdl(window_), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    // Updates at once, so callers need not wait for the resize event.
    UpdateSize();
}

// Both values stay 0 when there is no window or SDL cannot tell, so callers must check for that.
void Window::UsableScreenSize(int& width, int& height) const {
    width = height = 0;
    if (!window_) return;
    SDL_Rect usable;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(Sdl(window_)));
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
    width = usable.w;
    height = usable.h;
}

void Window::Present() {
    if (window_) SDL_GL_SwapWindow(Sdl(window_));
}

bool Window::TakeFocusLost() {
    bool lost = focusLost_;
    focusLost_ = false;
    return lost;
}

void Window::SetFullscreen(bool on) {
    if (!window_ || on == fullscreen_) return;
    int width = 0, height = 0;
    // Read before the switch, because afterwards SDL would report the fullscreen size. It is
    // stored only once the switch has succeeded, so a failure leaves the state as it was.
    if (on) SDL_GetWindowSize(Sdl(window_), &width, &height);
    if (SDL_SetWindowFullscreen(Sdl(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        LogError(std::string("fullscreen switch failed: ") + SDL_GetError());
        return;
    }
    // Must be set before SetWindowSize below, which centres the window only when fullscreen_ is
    // false.
    fullscreen_ = on;
    if (on) {
        windowedWidth_ = width;
        windowedHeight_ = height;
    } else if (windowedWidth_ > 0 && windowedHeight_ > 0) {
        // Back to the size it had: not every window manager (or none at all) restores it.
        SetWindowSize(windowedWidth_, windowedHeight_);
        // SetWindowSize has already called UpdateSize.
        return;
    }
    UpdateSize();
}

// The size goes to the renderer's render resolution; the window itself changes only through the
// fullscreen switch.
void Window::SetResolution(int width, int height, bool fullscreen) {
    if (renderer_ && Renderer::Find() == renderer_) renderer_->SetRenderResolution(width, height);
    SetFullscreen(fullscreen);
}

void Window::SetTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(Sdl(window_), title.c_str());
}

// Returns the chosen path even when no live renderer took the request, so a result does not prove
// that a file was written.
std::string Window::TakeScreenshot() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    // The stamp is 8 + 1 + 6 = 15 characters plus the terminator, well within 32.
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path dir =
        screenshotDir_.empty() ? std::filesystem::path(".") : std::filesystem::path(screenshotDir_);
    std::error_code ec;
    // The error_code forms do not throw. A failure is ignored here, and in the loop below it makes
    // exists return false, which ends the search.
    std::filesystem::create_directories(dir, ec);
    std::filesystem::path path = dir / ("screenshot-" + std::string(stamp) + ".png");
    // The stamp is only good to the second, so a name already on disk gets -1, then -2, and so on.
    for (int n = 1; std::filesystem::exists(path, ec); ++n)
        path = dir / ("screenshot-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
    if (renderer_ && Renderer::Find() == renderer_) renderer_->RequestScreenshot(path.string());
    return path.string();
}

// The wish is stored, and passed to the input module if an engine exists, even with no window
// open; the SDL calls need one.
void SetCursorCaptured(bool captured) {
    gCursorCaptured = captured;
    if (Engine::HasCurrent()) input::SetMouseCaptured(captured);
    if (!gCurrent) return;
    if (SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE) != 0) {
        // Relative mode unsupported (some remote displays): fall back to a hidden, grabbed cursor.
        SDL_ShowCursor(captured ? SDL_DISABLE : SDL_ENABLE);
        SDL_SetWindowGrab(Sdl(gCurrent->nativeHandle()), captured ? SDL_TRUE : SDL_FALSE);
    }
}

bool IsCursorCaptured() {
    return gCursorCaptured;
}

void KeepScreenAwake(bool awake) {
    gKeepAwake = awake;
    if (!gCurrent) return;  // applied when a window opens
    if (awake)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

}  // namespace gw::platform
