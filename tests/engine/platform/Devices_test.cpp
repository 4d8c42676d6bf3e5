// Device events through the window, as SDL delivers them: keys onto the default bindings,
// mouse and fingers onto widgets (the same hit test as automation clicks), pads, capture,
// focus, F11/F12 and quitting.
#include <SDL2/SDL.h>

#include <filesystem>

#include <stb/stb_image.h>

#include "WindowTestSupport.h"
#include "engine/input/Input.h"
#include "engine/platform/DesktopBindings.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/Screen.h"

namespace gw::test {
namespace {

// Feeds made-up SDL events to the window and checks what one engine frame makes of them. The
// helpers fill in one raw event each and queue it through Push; nothing reacts until the fixture's
// Tick polls the queue, steps the engine and presents. Everything pushed before a Tick therefore
// lands in the same frame, and a down or up edge has to be checked before the next Tick. A failed
// push is fatal only for Push itself: the calling test carries on with the failure recorded.
void Push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Only the scancode is set and the key symbol stays zero, so the bindings are exercised by
// physical key, not by keyboard layout. The zeroed repeat field makes it a fresh press rather than
// an auto-repeat.
void Key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    Push(e);
}

void MouseButton(int x, int y, bool down, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    Push(e);
}

// All fingers share one touch device, so the id alone tells them apart: a down, its motion and its
// up carry the same id to count as one gesture.
void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Push(e);
}

void WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    Push(e);
}

class Devices : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the lines below could run with no working window.
        if (HasFatalFailure()) return;
        platform::RegisterDefaultBindings();
        MakeCamera({0, 0, -5});
    }
    /// Events in, one frame stepped: what the game sees this frame.
    void Tick() {
        // Polling comes first so that queued events reach the step that follows; polled after it,
        // they would show up a frame late.
        window->PollEvents();
        engine->Step(1 / 60.f);
        window->Present();
    }
    // The button's listener keeps a reference to the counter, so clicks must outlive the button.
    // The widget is 100 by 50 at the centre of the canvas: a press at the middle of the window
    // hits it, one at (10, 10) does not.
    Button* MakeButton(int& clicks) {
        Canvas* canvas = MakeCanvas();
        GameObject* go = ui::CreateWidget("OkButton", canvas->transform());
        go->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {100, 50});
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        b->onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }
};

TEST_F(Devices, KeysDriveTheDefaultBindings) {
    struct Case {
        SDL_Scancode key;
        const char* binding;
    } cases[] = {
        {SDL_SCANCODE_SPACE, "jumpButton"}, {SDL_SCANCODE_LSHIFT, "runButton"},
        {SDL_SCANCODE_C, "crouchButton"},   {SDL_SCANCODE_Z, "zoomButton"},
        {SDL_SCANCODE_E, "interactButton"}, {SDL_SCANCODE_Q, "releaseButton"},
        {SDL_SCANCODE_R, "reloadButton"},   {SDL_SCANCODE_F, "flashlightButton"},
        {SDL_SCANCODE_1, "tool1Button"},    {SDL_SCANCODE_8, "tool8Button"},
        {SDL_SCANCODE_TAB, "tabletButton"}, {SDL_SCANCODE_ESCAPE, "settingsButton"},
    };
    // Each key goes through three frames: pressed, still held with no new event, released. The
    // middle one separates the one-frame edge from the held state.
    for (const auto& c : cases) {
        Key(c.key, true);
        Tick();
        EXPECT_TRUE(Input::GetButtonDown(c.binding)) << c.binding;
        EXPECT_TRUE(Input::GetButton(c.binding)) << c.binding;
        Tick();
        EXPECT_FALSE(Input::GetButtonDown(c.binding)) << c.binding << " is pressed for one frame";
        EXPECT_TRUE(Input::GetButton(c.binding)) << c.binding;
        Key(c.key, false);
        Tick();
        EXPECT_TRUE(Input::GetButtonUp(c.binding)) << c.binding;
        EXPECT_FALSE(Input::GetButton(c.binding)) << c.binding;
    }
    // Movement keys: WASD and the arrows.
    struct AxisCase {
        SDL_Scancode key;
        const char* axis;
        float sign;
    } axes[] = {{SDL_SCANCODE_W, "Vertical", 1},    {SDL_SCANCODE_S, "Vertical", -1},
                {SDL_SCANCODE_A, "Horizontal", -1}, {SDL_SCANCODE_D, "Horizontal", 1},
                {SDL_SCANCODE_UP, "Vertical", 1},   {SDL_SCANCODE_LEFT, "Horizontal", -1},
                {SDL_SCANCODE_D, "CartHor", 1},     {SDL_SCANCODE_W, "DroneVertical", 1}};
    // The raw axis has no smoothing: full value in the frame of the press, exactly 0 in the frame
    // of the release. One key may feed several axes, as D does with Horizontal and CartHor.
    for (const auto& a : axes) {
        Key(a.key, true);
        Tick();
        EXPECT_EQ(Input::GetAxisRaw(a.axis), a.sign) << a.axis;
        Key(a.key, false);
        Tick();
        EXPECT_EQ(Input::GetAxisRaw(a.axis), 0.f) << a.axis;
    }
    // F11 and F12 belong to the window, not to the game's keys.
    Key(SDL_SCANCODE_F12, true);
    Tick();
    EXPECT_FALSE(Input::GetKey(KeyCode::F12));
}

TEST_F(Devices, MouseAndFingersClickWidgetsThroughTheHitTest) {
    int clicks = 0;
    Button* button = MakeButton(clicks);
    // Down and up are queued before the same Tick, so a click that starts and ends within one
    // frame must still count.
    MouseButton(kWidth / 2, kHeight / 2, true);
    MouseButton(kWidth / 2, kHeight / 2, false);
    Tick();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(Input::GetButton("useButton")) << "a press on the UI does not fire";

    // Off the button: no click, and the press drives the use binding.
    MouseButton(10, 10, true);
    Tick();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Input::GetButtonDown("useButton"));
    MouseButton(10, 10, false);
    Tick();

    // A finger tap (normalised coordinates) clicks too.
    Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 42, 0.5f, 0.5f);
    Tick();
    EXPECT_EQ(clicks, 2);
    // A finger that slides off before lifting does not.
    Finger(SDL_FINGERDOWN, 43, 0.5f, 0.5f);
    // The press began on the button, but (0.05, 0.05) is near the top left corner, so down and up
    // fall on different targets.
    Finger(SDL_FINGERMOTION, 43, 0.05f, 0.05f);
    Finger(SDL_FINGERUP, 43, 0.05f, 0.05f);
    Tick();
    EXPECT_EQ(clicks, 2);
    // Hidden or not interactable: the click does not reach it, as for automation.
    button->interactable = false;
    MouseButton(kWidth / 2, kHeight / 2, true);
    MouseButton(kWidth / 2, kHeight / 2, false);
    Tick();
    EXPECT_EQ(clicks, 2);
}

TEST_F(Devices, CapturedMouseLooksAndLeavesTheUiAlone) {
    int clicks = 0;
    MakeButton(clicks);
    platform::SetCursorCaptured(true);
    EXPECT_TRUE(platform::IsCursorCaptured());
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = kWidth / 2;
    // The position is right over the button, and so is the click below, so only the capture can
    // keep the counter at 0.
    motion.motion.y = kHeight / 2;
    motion.motion.xrel = 30;
    motion.motion.yrel = -10;
    Push(motion);
    MouseButton(kWidth / 2, kHeight / 2, true);
    MouseButton(kWidth / 2, kHeight / 2, false);
    Tick();
    EXPECT_GT(Input::GetAxis("Mouse X"), 0.f);
    EXPECT_GT(Input::GetAxis("Mouse Y"), 0.f) << "moving up looks up";
    EXPECT_EQ(clicks, 0) << "while looking around the mouse points at nothing";
    Tick();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f) << "no motion, no turn";

    // The same click counts once the capture is off, which shows that the earlier 0 came from the
    // capture and not from a missed button.
    platform::SetCursorCaptured(false);
    MouseButton(kWidth / 2, kHeight / 2, true);
    MouseButton(kWidth / 2, kHeight / 2, false);
    Tick();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Devices, ControllerSticksTriggersAndButtons) {
    auto axis = [](Uint8 which, Sint16 v) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = which;
        e.caxis.value = v;
        Push(e);
    };
    auto button = [](Uint8 which, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = which;
        Push(e);
    };
    // 32767 and -32768 are the ends of the signed 16-bit range. If scaled by 32768 the first gives
    // 0.99997, so the checks allow 1e-3 instead of asking for exactly 1.
    axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // SDL: up is negative
    axis(SDL_CONTROLLER_AXIS_RIGHTX, -20000);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    button(SDL_CONTROLLER_BUTTON_A, true);
    button(SDL_CONTROLLER_BUTTON_X, true);
    Tick();
    EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), 1.f, 1e-3f);
    EXPECT_NEAR(Input::GetAxisRaw("Vertical"), 1.f, 1e-3f) << "stick up walks forward";
    EXPECT_LT(Input::GetAxisRaw("Mouse X"), -0.3f) << "right stick looks";
    EXPECT_TRUE(Input::GetButtonDown("useButton")) << "right trigger uses the tool";
    EXPECT_TRUE(Input::GetButtonDown("jumpButton"));
    EXPECT_TRUE(Input::GetButtonDown("interactButton"));
    // X stays down; only A and the trigger are let go. The trigger is an axis, yet its return to 0
    // has to show up as a button release.
    button(SDL_CONTROLLER_BUTTON_A, false);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    Tick();
    EXPECT_TRUE(Input::GetButtonUp("jumpButton"));
    EXPECT_TRUE(Input::GetButtonUp("useButton"));
}

TEST_F(Devices, FocusLossIsReportedAndReleasesWhatWasHeld) {
    Key(SDL_SCANCODE_W, true);
    Tick();
    EXPECT_TRUE(window->hasFocus());
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.f);
    // No key-up for W is ever sent, so the axis can only return to 0 because losing focus clears
    // what was held.
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Tick();
    EXPECT_FALSE(window->hasFocus());
    // Reading the report also clears it, so only the first caller after a loss gets true.
    EXPECT_TRUE(window->TakeFocusLost());
    EXPECT_FALSE(window->TakeFocusLost()) << "reported once";
    Tick();
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.f) << "a key held while focus went does not stick";
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Tick();
    EXPECT_TRUE(window->hasFocus());
}

TEST_F(Devices, F12SavesAScreenshotIntoTheScreenshotDir) {
    MakeTestScene();
    // The process id keeps test runs that go on side by side apart, and clearing the folder first
    // makes the count of one file below meaningful.
    auto dir = std::filesystem::temp_directory_path() / ("gw_shots_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    window->SetScreenshotDir(dir.string());
    Key(SDL_SCANCODE_F12, true);
    Tick();
    std::vector<std::filesystem::path> files;
    if (std::filesystem::exists(dir))
        for (auto& f : std::filesystem::directory_iterator(dir)) files.push_back(f.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".png");
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes stb_image return RGBA whatever the file holds, so w * h * 4
    // bytes is the right amount to copy into the texture.
    unsigned char* px = stbi_load(files[0].c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    Texture2D t(w, h);
    std::copy_n(px, std::size_t(w) * h * 4, t.data());
    stbi_image_free(px);
    EXPECT_GT(LumaStdDev(t), 0.05f);
    // A second shot in the same second gets its own name.
    EXPECT_NE(window->TakeScreenshot(), files[0].string());
    std::filesystem::remove_all(dir);
}

TEST_F(Devices, ResizingTheWindowResizesTheScreen) {
    SDL_SetWindowSize(static_cast<SDL_Window*>(window->nativeHandle()), 400, 300);
    Tick();
    EXPECT_EQ(window->width(), 400);
    EXPECT_EQ(window->height(), 300);
    EXPECT_EQ(Screen::width(), 400);
    EXPECT_EQ(Screen::height(), 300);
    engine->Step(1 / 60.f);
    auto shot = Renderer::Get().CaptureScreen();
    EXPECT_EQ(shot->width(), 400);
    EXPECT_EQ(shot->height(), 300);
}

TEST_F(Devices, QuitFullscreenAndClosingLeaveTheEngineRunning) {
    EXPECT_FALSE(window->quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    // Quitting is only a request: the Tick that takes it in still steps and presents, and the flag
    // waits to be read.
    Tick();
    EXPECT_TRUE(window->quitRequested());

    EXPECT_FALSE(window->fullscreen());
    Key(SDL_SCANCODE_F11, true);
    Tick();
    EXPECT_TRUE(window->fullscreen());
    window->SetFullscreen(false);
    EXPECT_FALSE(window->fullscreen());

    EXPECT_TRUE(Renderer::Get().hasDevice());
    // Destroys the window while the engine lives on. The renderer has to let go of its device at
    // the same time and fall back to headless, or the next step would draw with a context that is
    // gone.
    window.reset();
    EXPECT_FALSE(Renderer::Get().hasDevice());
    EXPECT_EQ(Renderer::Get().deviceInfo().graphicsDeviceName, "Headless");
    engine->Step(1 / 60.f);  // headless again: nothing drawn, nothing breaks
    EXPECT_EQ(platform::Window::Current(), nullptr);
}

}  // namespace
}  // namespace gw::test
