// Keyboard and controller focus over a screen built in code: moves between the controls a
// finger could reach, stays inside the window in front, presses as a click, steps sliders,
// and leaves the keys alone while the mouse is captured.
#include "engine/ui/Focus.h"

#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiFixture.h"

using namespace gw;

namespace {

struct FocusTest : gw::testing::UiTest {
    // A menu of three buttons in a column and a fourth to the right of the middle one:
    //   top
    //   middle  side
    //   bottom
    Button* top = nullptr;
    Button* middle = nullptr;
    Button* side = nullptr;
    Button* bottom = nullptr;
    int clicks[4] = {0, 0, 0, 0};

    void SetUp() override {
        UiTest::SetUp();
        top = MakeButton("top", 200, 100);
        middle = MakeButton("middle", 200, 300);
        side = MakeButton("side", 700, 320);
        bottom = MakeButton("bottom", 200, 500);
        Button* all[] = {top, middle, side, bottom};
        for (int i = 0; i < 4; ++i) all[i]->onClick.AddListener(canvas, [this, i] { ++clicks[i]; });
        input::SetMouseCaptured(false);
        Frame();
    }

    void Key(KeyCode key) {
        input::KeyDown(key);
        Frame();
        ui::NavigateFromDevices();
        input::KeyUp(key);
        Frame();
    }
    void Pad(GamepadButton b) {
        input::ControllerButton(b, true);
        Frame();
        ui::NavigateFromDevices();
        input::ControllerButton(b, false);
        Frame();
    }
    Selectable* Focused() { return ui::FocusedControl(); }
};

}  // namespace

TEST_F(FocusTest, ArrowsMoveToTheNearestControlThatWayAndReturnPresses) {
    EXPECT_EQ(Focused(), nullptr);
    Key(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), top) << "nothing focused: the first control in reading order";
    Key(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), middle);
    Key(KeyCode::RightArrow);
    EXPECT_EQ(Focused(), side);
    Key(KeyCode::RightArrow);
    EXPECT_EQ(Focused(), side) << "nothing further right: the focus stays";
    Key(KeyCode::LeftArrow);
    EXPECT_EQ(Focused(), middle);
    Key(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), bottom);
    Key(KeyCode::Return);
    EXPECT_EQ(clicks[3], 1);
    EXPECT_EQ(clicks[0] + clicks[1] + clicks[2], 0);
}

TEST_F(FocusTest, AControlFarAlongTheRowWinsOverANearOneOffIt) {
    // The bottom row of a shop page: a toggle at the left, the order button far to the
    // right, and a column of buttons just above between them. Right from the toggle is the
    // order button, not the column's lowest button.
    Button* toggle = MakeButton("toggle", 100, 900, 320, 100);
    Button* column = MakeButton("column", 1020, 780, 190, 96);
    Button* order = MakeButton("order", 1550, 900, 280, 100);
    Frame();
    ui::SetFocus(toggle);
    Key(KeyCode::RightArrow);
    EXPECT_EQ(Focused(), order);
    Key(KeyCode::LeftArrow);
    EXPECT_EQ(Focused(), toggle);
    ui::SetFocus(column);
    Key(KeyCode::DownArrow);
    EXPECT_NE(Focused(), column) << "the row below is reachable from the column";
}

TEST_F(FocusTest, TabRunsInReadingOrderAndWrapsRound) {
    Key(KeyCode::Tab);
    EXPECT_EQ(Focused(), top);
    Key(KeyCode::Tab);
    EXPECT_EQ(Focused(), middle);
    Key(KeyCode::Tab);
    EXPECT_EQ(Focused(), side) << "the side button sits in the middle's row";
    Key(KeyCode::Tab);
    EXPECT_EQ(Focused(), bottom);
    Key(KeyCode::Tab);
    EXPECT_EQ(Focused(), top);
    input::KeyDown(KeyCode::LeftShift);
    Key(KeyCode::Tab);
    input::KeyUp(KeyCode::LeftShift);
    EXPECT_EQ(Focused(), bottom);
}

TEST_F(FocusTest, TheControllerDrivesTheSameFocus) {
    Pad(GamepadButton::DPadDown);
    Pad(GamepadButton::DPadDown);
    EXPECT_EQ(Focused(), middle);
    Pad(GamepadButton::DPadRight);
    Pad(GamepadButton::A);
    EXPECT_EQ(clicks[2], 1);
    // The stick: one move per push, however long it is held.
    input::ControllerAxis(GamepadAxis::LeftX, -1.f);
    for (int i = 0; i < 10; ++i) {
        Frame();
        ui::NavigateFromDevices();
    }
    EXPECT_EQ(Focused(), middle);
    input::ControllerAxis(GamepadAxis::LeftX, 0.f);
    Frame();
    ui::NavigateFromDevices();
    input::ControllerAxis(GamepadAxis::LeftY, 1.f);
    Frame();
    ui::NavigateFromDevices();
    input::ControllerAxis(GamepadAxis::LeftY, 0.f);
    EXPECT_EQ(Focused(), top) << "the stick pushed up";
}

TEST_F(FocusTest, AWindowInFrontKeepsTheFocusAndClosingItLetsItGo) {
    Key(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), top);
    // A window over the whole screen with one button of its own.
    Canvas* front = MakeCanvas("Window", 10);
    MakePanel("backdrop", front->transform(), 0, 0, 1920, 1080);
    Button* ok = MakeButton("closeButton", front->transform(), 860, 700);
    Frame();
    EXPECT_TRUE(ui::CoversScreenCentre());
    EXPECT_EQ(Focused(), nullptr) << "the old focus is covered";
    EXPECT_EQ(ui::ReachableControlNamed("closeButton"), ok);
    Key(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), ok);
    Key(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), ok) << "nothing below the window's button reachable";
    front->gameObject()->SetActive(false);
    Frame();
    EXPECT_FALSE(ui::CoversScreenCentre());
    EXPECT_EQ(ui::ReachableControlNamed("closeButton"), nullptr);
    Key(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), top);
}

TEST_F(FocusTest, AFocusedSliderTakesLeftAndRightAsSteps) {
    GameObject* go = Widget("volume", 200, 700, 400, 40);
    go->AddComponent<Image>();
    auto* slider = go->AddComponent<Slider>();
    slider->SetValue(0.5f);
    float reported = -1.f;
    slider->onValueChanged.AddListener(canvas, [&](float v) { reported = v; });
    Frame();
    ui::SetFocus(slider);
    Key(KeyCode::RightArrow);
    EXPECT_NEAR(slider->value(), 0.6f, 1e-5f);
    EXPECT_NEAR(reported, 0.6f, 1e-5f) << "as a drag would, the change is reported";
    Key(KeyCode::LeftArrow);
    Key(KeyCode::LeftArrow);
    EXPECT_NEAR(slider->value(), 0.4f, 1e-5f);
    Key(KeyCode::Return);
    EXPECT_EQ(Focused(), slider);
    Key(KeyCode::UpArrow);
    EXPECT_EQ(Focused(), bottom) << "up and down still move on";
}

TEST_F(FocusTest, NothingMovesWhileTheMouseLooksAround) {
    input::SetMouseCaptured(true);
    Key(KeyCode::DownArrow);
    Key(KeyCode::Return);
    EXPECT_EQ(Focused(), nullptr);
    EXPECT_EQ(clicks[0], 0);
    input::SetMouseCaptured(false);
}
