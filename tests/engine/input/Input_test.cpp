/*
 * Feeds raw key, mouse and controller events in through the input functions and reads them back
 * through Input, as game code does. Events wait until the next frame starts, so the tests feed,
 * step one frame and then read. Bindings turn keys, mouse buttons and controller parts into named
 * buttons and axes, and scripted input enters by those same names.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/input/ScriptedInput.h"

using namespace gw;

namespace {

struct InputTest : ::testing::Test {
    Engine engine;
    // Expected values below rest on this frame length, such as 3 / 60 for one frame of smoothing
    // and 30 frames for half a second.
    void Frame() { engine.Step(1.f / 60.f); }
};

// The three answers for one key or button, compared together so that a wrong extra edge fails as
// well as a missing one.
struct Edges {
    bool held, down, up;
    bool operator==(const Edges&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Edges.
// Failures then name the flags.
void PrintTo(const Edges& e, std::ostream* os) { *os << "{held " << e.held << ", down " << e.down << ", up " << e.up << "}"; }

Edges Key(KeyCode k) { return {Input::GetKey(k), Input::GetKeyDown(k), Input::GetKeyUp(k)}; }
Edges Button(const char* name) { return {Input::GetButton(name), Input::GetButtonDown(name), Input::GetButtonUp(name)}; }

// A key goes through these four in order: idle, pressed, held, released. The first frame of a
// press already counts as held, the frame of the release no longer does.
constexpr Edges kIdle{false, false, false};
constexpr Edges kPressed{true, true, false};
constexpr Edges kHeld{true, false, false};
constexpr Edges kReleased{false, false, true};

}  // namespace

TEST(KeyNames, NamesRoundTripAndIgnoreCase) {
    EXPECT_EQ(KeyCodeFromName("Space"), KeyCode::Space);
    EXPECT_EQ(KeyCodeFromName("left shift"), KeyCode::LeftShift);
    EXPECT_EQ(KeyCodeFromName("C"), KeyCode::C);
    EXPECT_EQ(KeyCodeFromName("1"), KeyCode::Alpha1);
    EXPECT_EQ(KeyCodeFromName("Esc"), KeyCode::Escape);
    EXPECT_EQ(KeyCodeFromName("F11"), KeyCode::F11);
    EXPECT_FALSE(KeyCodeFromName("Hyper").has_value());
    // Every code needs a name of its own that leads back to it. Two codes sharing a name would
    // fail here, since the name can only give one of them.
    for (int i = 0; i < kKeyCodeCount; ++i) {
        auto k = static_cast<KeyCode>(i);
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(k)), k) << KeyCodeName(k);
    }
}

TEST_F(InputTest, KeysArePressedForOneFrameAndReleasedTheFrameAfterLetGo) {
    input::KeyDown(KeyCode::Space);
    EXPECT_EQ(Key(KeyCode::Space), kIdle) << "nothing until the next frame starts";
    Frame();
    EXPECT_EQ(Key(KeyCode::Space), kPressed);
    input::KeyDown(KeyCode::Space);  // key repeat
    Frame();
    EXPECT_EQ(Key(KeyCode::Space), kHeld);
    input::KeyUp(KeyCode::Space);
    Frame();
    EXPECT_EQ(Key(KeyCode::Space), kReleased);
    Frame();
    EXPECT_EQ(Key(KeyCode::Space), kIdle);

    // A tap shorter than a frame still counts as a press and a release.
    input::KeyDown(KeyCode::C);
    // Both events arrive before one frame. The press is reported first and the release is kept for
    // the frame after, so neither edge is lost.
    input::KeyUp(KeyCode::C);
    Frame();
    EXPECT_EQ(Key(KeyCode::C), kPressed);
    Frame();
    EXPECT_EQ(Key(KeyCode::C), kReleased);
}

TEST_F(InputTest, ButtonBindingsCombineTheirSources) {
    std::string error;
    // A button is held while at least one of its sources is. It goes down with the first source
    // and up with the last, so swapping from key to controller in between gives no edge.
    ASSERT_TRUE(Input::LoadBindings(Json::parse(R"({"buttons": {"Jump": ["Space", "pad:A"],
        "useButton": ["mouse:0", "pad:RightTrigger"]}})"), error)) << error;
    input::KeyDown(KeyCode::Space);
    Frame();
    EXPECT_EQ(Button("Jump"), kPressed);
    input::ControllerButton(GamepadButton::A, true);
    Frame();
    EXPECT_EQ(Button("Jump"), kHeld) << "a second source adds no new press";
    input::KeyUp(KeyCode::Space);
    Frame();
    EXPECT_EQ(Button("Jump"), kHeld) << "still held by the controller";
    input::ControllerButton(GamepadButton::A, false);
    Frame();
    EXPECT_EQ(Button("Jump"), kReleased);

    // A trigger is an axis, yet it works as a button source once pulled far enough, as 0.8 is.
    input::ControllerAxis(GamepadAxis::RightTrigger, 0.8f);
    Frame();
    EXPECT_EQ(Button("useButton"), kPressed);
    EXPECT_EQ(Button("nobodyBoundThis"), kIdle);
}

TEST_F(InputTest, BadBindingFilesNameTheProblemAndChangeNothing) {
    // In order: an unknown key, a mouse button out of range, a key pair with one key, a misspelt
    // setting, an unknown controller axis and a misspelt section. Misspelt names must be refused
    // and not skipped, or a typo would go unnoticed.
    const char* bad[] = {
        R"({"buttons": {"Jump": ["Hyper"]}})",
        R"({"buttons": {"Jump": ["mouse:9"]}})",
        R"({"axes": {"Horizontal": {"keys": [["A"]]}}})",
        R"({"axes": {"Horizontal": {"sensitivty": 3}}})",
        R"({"axes": {"Horizontal": {"pad": "LeftZ"}}})",
        R"({"button": {}})",
    };
    for (const char* doc : bad) {
        std::string error;
        EXPECT_FALSE(Input::LoadBindings(Json::parse(doc), error)) << doc;
        EXPECT_FALSE(error.empty()) << doc;
    }
    EXPECT_FALSE(Input::IsKnownBinding("Jump"));
    input::KeyDown(KeyCode::D);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.f) << "the default axes are untouched";
}

TEST_F(InputTest, KeyAxesAreSmoothedInGetAxisAndRawInGetAxisRaw) {
    input::KeyDown(KeyCode::D);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.f);
    // One frame at 3 per second gives 3 / 60 = 0.05, so a key takes 20 frames to reach 1. The 30
    // frames below pass that and show the value stops at 1.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 3.f / 60.f, 1e-5f) << "sensitivity 3 per second";
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.f);

    input::KeyDown(KeyCode::A);  // both: they cancel
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.f);
    input::KeyUp(KeyCode::D);  // only left now: snaps through 0
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1.f);
    // The value left over from the right-hand key is dropped at once, so the first frame to the
    // left gives 0 - 0.05 and not a slow way down from the positive side.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -3.f / 60.f, 1e-5f);

    // Controller stick, with its dead zone.
    input::KeyUp(KeyCode::A);
    for (int i = 0; i < 30; ++i) Frame();
    input::ControllerAxis(GamepadAxis::LeftY, 0.1f);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.f);
    // The stick gives its full value within one frame; a key would have reached 0.05.
    input::ControllerAxis(GamepadAxis::LeftY, 1.f);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.f);
}

TEST_F(InputTest, CapturedMouseMovementIsReadForOneFrameWithYUpAndApartFromRates) {
    input::SetMouseCaptured(true);
    input::ControllerAxis(GamepadAxis::RightX, 0.5f);
    // Movements within a frame add up: 20 + 10 = 30 pixels at 0.1 each give 3. GetAxis then
    // reports the larger of this and the stick's rate, not their sum.
    input::MouseMotion({100, 100}, {20, -10});
    input::MouseMotion({110, 100}, {10, 0});
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.f) << "the strongest source";
    EXPECT_FLOAT_EQ(Input::GetAxisMotion("Mouse X"), 3.f);
    EXPECT_NEAR(Input::GetAxisRate("Mouse X"), 0.383f, 1e-3f) << "the stick alone, past its dead zone";
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 1.f) << "moving up (screen y falls) is positive";
    EXPECT_EQ(Input::mousePosition(), Vector2(110, 100));
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxisMotion("Mouse X"), 0.f);
    input::ControllerAxis(GamepadAxis::RightX, 0.f);
    input::SetMouseCaptured(false);
}

TEST_F(InputTest, AFreeCursorTurnsNothing) {
    // Reaching for a button with the cursor must not also turn the view.
    input::SetMouseCaptured(false);
    // The first argument is the pointer's position, the second its movement. With the mouse
    // captured, these 200 pixels would turn the view by 20.
    input::MouseMotion({300, 200}, {200, 100});
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.f);
    EXPECT_FLOAT_EQ(Input::GetAxisMotion("Mouse Y"), 0.f);
    EXPECT_EQ(Input::mousePosition(), Vector2(300, 200)) << "the pointer still moves";
}

TEST_F(InputTest, ScriptedPressHoldAndAxis) {
    ScriptedInput& s = Input::Scripted();
    // A scripted press lasts one frame and, like a real event, only shows once the next frame
    // starts.
    s.Press("interactButton");
    EXPECT_EQ(Button("interactButton"), kIdle);
    Frame();
    EXPECT_EQ(Button("interactButton"), kPressed);
    Frame();
    EXPECT_EQ(Button("interactButton"), kReleased);
    Frame();
    EXPECT_EQ(Button("interactButton"), kIdle);

    s.Hold("useButton", 0.5f);
    int held = 0;
    // Runs ten frames longer than the hold, so a button that was not let go in time would count
    // more than 30.
    for (int i = 0; i < 40; ++i) {
        Frame();
        if (Input::GetButton("useButton")) ++held;
    }
    EXPECT_EQ(held, 30) << "half a second of 60 fps frames";

    // Scripted values skip the smoothing that keys get, so 0.5 is there in full after one frame.
    s.SetAxis("Horizontal", 0.5f);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f) << "held until changed";
    s.SetAxis("Horizontal", 0.f);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.f);

    // A key name drives the key itself, and so its bindings.
    ButtonBinding run;
    run.name = "Run";
    std::string error;
    ASSERT_TRUE(run.AddSource("Left Shift", error));
    Input::BindButton(run);
    // Case does not matter here either. The key itself goes down, and Run follows because it is
    // bound to that key.
    s.Press("left shift");
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftShift));
    EXPECT_TRUE(Input::GetButtonDown("Run"));
    EXPECT_TRUE(Input::IsKnownBinding("Run"));
    // Names of keys count as known as well as names of bindings.
    EXPECT_TRUE(Input::IsKnownBinding("Space"));
    EXPECT_FALSE(Input::IsKnownBinding("flyButton"));
}
