/*
 * Builds a small HUD of touch controls, sends it finger and mouse events at screen positions and
 * checks what game code reads from Input under the axis and button names. Each control turns the
 * fingers it has taken into axis values, view movement or a held button. As with other input, a
 * frame has to run between an event and its result.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/input/TouchButton.h"
#include "engine/input/TouchJoystick.h"
#include "engine/input/TouchPad.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

using namespace gw;

namespace {

/// A HUD: joystick bottom-left, use button bottom-right on top of a look pad covering the
/// right half of the screen.
struct TouchTest : ::testing::Test {
    // Constructed before SetUp runs, which needs it to create the HUD.
    Engine engine;
    GameObject* hud = nullptr;
    TouchJoystick* stick = nullptr;
    TouchPad* pad = nullptr;
    TouchButton* use = nullptr;
    RectTransform* knob = nullptr;

    template <class T>
    T* Control(const char* name, Vector2 centre, Vector2 size) {
        GameObject* go = ui::CreateWidget(name, hud->transform());
        auto* rt = go->GetComponent<RectTransform>();
        // Both anchors sit at the top left corner. Screen y grows downwards and anchored y
        // upwards, so y is negated: a centre of (300, 780) becomes (300, -780), and tests can use
        // the same screen numbers for fingers.
        rt->anchorMin = rt->anchorMax = Vector2(0, 1);
        rt->anchoredPosition = Vector2(centre.x, -centre.y);
        rt->sizeDelta = size;
        go->AddComponent<Image>()->color = Color::Clear();
        return go->AddComponent<T>();
    }

    void SetUp() override {
        hud = CreateObject("Hud");
        hud->AddComponent<RectTransform>();
        hud->AddComponent<Canvas>();
        // Covers x from 960 to 1920, and so also the place of the use button. The button is made
        // later, lies on top and gets the touches there.
        pad = Control<TouchPad>("lookPad", {1440, 540}, {960, 1080});
        stick = Control<TouchJoystick>("joystick", {300, 780}, {400, 400});
        GameObject* k = ui::CreateWidget("knob", stick->transform());
        knob = k->GetComponent<RectTransform>();
        stick->handle = Ref<RectTransform>(knob);
        use = Control<TouchButton>("useButton", {1700, 800}, {204, 208});
        use->buttonName = "useButton";
    }
    void Frame() { engine.Step(1.f / 60.f); }
};

}  // namespace

TEST_F(TouchTest, JoystickReadsTheFingersOffsetAsAxes) {
    input::FingerDown(0, {300, 780});
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.f);
    input::FingerMove(0, {400, 780});  // a quarter of the width right: half the radius
    Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.f, 1e-4f);
    EXPECT_NEAR(knob->anchoredPosition.x, 100.f, 1e-3f) << "the handle shows it";

    // The finger is 400 pixels above the centre, twice the radius of 200, so the raw offset would
    // be 2. Up is positive although screen y falls.
    input::FingerMove(0, {300, 380});  // far above, outside the control: clamped to 1
    Frame();
    EXPECT_NEAR(Input::GetAxis("Vertical"), 1.f, 1e-4f);
    EXPECT_NEAR(Input::GetAxisRaw("Vertical"), 1.f, 1e-4f);

    input::FingerUp(0, {300, 380});
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.f);
    EXPECT_EQ(knob->anchoredPosition, Vector2(0));
}

TEST_F(TouchTest, TheMouseWorksTheControlsLikeAFinger) {
    // True means a control took the press, so the game must not see it as a mouse click as well.
    // The drag of 100 pixels to the left then reads as -100 / 200 = -0.5.
    EXPECT_TRUE(input::MouseButton(0, true, {300, 780}));
    input::MouseMotion({200, 780}, {-100, 0});
    Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.5f, 1e-4f);
    input::MouseButton(0, false, {200, 780});
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.f);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

TEST_F(TouchTest, TouchButtonsArePressedHeldAndReleasedByName) {
    input::FingerDown(3, {1700, 800});
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("useButton"));
    EXPECT_TRUE(use->isPressed());
    // This point lies over the look pad, but the button keeps the finger it was pressed with until
    // that finger lifts.
    input::FingerMove(3, {1200, 200});  // wandering off keeps it held
    Frame();
    EXPECT_TRUE(Input::GetButton("useButton"));
    EXPECT_FALSE(Input::GetButtonDown("useButton"));
    input::FingerUp(3, {1200, 200});
    Frame();
    EXPECT_TRUE(Input::GetButtonUp("useButton"));
    EXPECT_TRUE(Input::IsKnownBinding("useButton"));
}

TEST_F(TouchTest, LookPadTakesSwipesFromTheUseButtonOnlyWhenAllowed) {
    // Without swipe-in, a finger sliding off the button onto the pad turns nothing.
    input::FingerDown(0, {1700, 800});
    // The button reaches 102 pixels either side of x = 1700, so 1500 is off it and on the pad.
    input::FingerMove(0, {1500, 800});
    input::FingerMove(0, {1400, 800});
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.f);
    input::FingerUp(0, {1400, 800});
    Frame();

    pad->swipeIn = true;
    input::FingerDown(0, {1700, 800});
    Frame();
    input::FingerMove(0, {1500, 800});  // onto the pad: it takes the finger here
    input::FingerMove(0, {1400, 780});  // and reads the movement from there on
    Frame();
    // Only the move from (1500, 800) to (1400, 780) counts: -100 and, with y flipped, +20 pixels,
    // at 0.1 each. Counting the way from the button too would give -30 across.
    EXPECT_NEAR(Input::GetAxis("Mouse X"), -100 * 0.1f, 1e-4f);
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), 20 * 0.1f, 1e-4f);
    EXPECT_TRUE(Input::GetButton("useButton")) << "the button stays held";
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.f) << "movement is per frame";
    input::FingerUp(0, {1400, 780});
    Frame();
    EXPECT_TRUE(Input::GetButtonUp("useButton"));
    EXPECT_FALSE(pad->isTouched());
}

TEST_F(TouchTest, HiddenControlsTakeNoTouchesAndLetGoWhenHidden) {
    CanvasGroup* group = stick->gameObject()->AddComponent<CanvasGroup>();
    input::FingerDown(0, {300, 780});
    input::FingerMove(0, {400, 780});
    Frame();
    EXPECT_GT(Input::GetAxis("Horizontal"), 0.4f);
    // The finger is still down here, so the axis can only fall to 0 because hiding makes the stick
    // drop it.
    stick->SetVisible(false);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.f) << "hiding lets go at once";
    EXPECT_FALSE(group->IsShown());
    input::FingerUp(0, {400, 780});

    // A new finger where the stick was, to show that hiding also stops later touches and not just
    // the one it held.
    input::FingerDown(1, {300, 780});
    input::FingerMove(1, {400, 780});
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.f) << "a hidden stick takes no touch";
    input::FingerUp(1, {400, 780});

    // Moved elsewhere, it answers there.
    stick->SetVisible(true);
    // Anchored (1000, -300) is screen (1000, 300). The look pad covers that spot too, but the
    // stick was made after it and gets the finger. Moving 100 pixels down gives -100 / 200 = -0.5.
    stick->rectTransform()->anchoredPosition = Vector2(1000, -300);
    input::FingerDown(2, {1000, 300});
    input::FingerMove(2, {1000, 400});
    Frame();
    EXPECT_NEAR(Input::GetAxis("Vertical"), -0.5f, 1e-4f);
}
