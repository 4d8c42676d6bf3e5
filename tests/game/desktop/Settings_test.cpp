// The settings a desktop player expects: stored choices that fall back to their defaults when
// out of range, the text size and interface scale as the screens draw them, the settings
// menu's buttons, subtitles on the hint panel, and the move, jump, run and crouch actions
// following the keys and buttons the player gives them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Preferences.h"
#include "engine/platform/DesktopBindings.h"
#include "engine/platform/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerSettings.h"
#include "game/core/SettingsMenu.h"
#include "game/ui/HintPanel.h"
#include "game/ui/SpeechLine.h"
#include "tests/game/ui/UiFixture.h"

using namespace gw;

namespace {

class SettingsTest : public gw::testing::UiFixture {};

// Gives the scale factor a new canvas gets at the current screen size. With fitScreen the canvas
// stands for a window that has to fit the screen, without it for the HUD. The interface scale
// stays set afterwards, so a caller has to put it back itself.
float Scale(bool fitScreen, float interfaceScale) {
    Screen::SetInterfaceScale(interfaceScale);
    GameObject* go = CreateObject("Canvas");
    Canvas* canvas = go->AddComponent<Canvas>();
    canvas->fitScreen = fitScreen;
    const float s = canvas->scaleFactor();
    Destroy(go);
    return s;
}

}  // namespace

TEST_F(SettingsTest, StoredChoicesOutOfRangeReadAsTheirDefaults) {
    // One stored value and what all three getters must then return. The two settings a row does
    // not touch are expected at their defaults, so a bad value in one must not disturb the others.
    struct Case {
        const char* key;
        Json stored;
        bool subtitles;
        TextSize text;
        float scale;
    };
    // A value counts only if it is one of the choices: subtitles stored as 2 or "off" read as on,
    // text size 3 or -1 as medium, and a scale of 1.05, though within the range, as 1 because it
    // is not a step.
    const Case cases[] = {
        {"Subtitles", 0, false, TextSize::Medium, 1.f},
        {"Subtitles", 2, true, TextSize::Medium, 1.f},
        {"Subtitles", "off", true, TextSize::Medium, 1.f},
        {"TextSize", 2, true, TextSize::Large, 1.f},
        {"TextSize", 3, true, TextSize::Medium, 1.f},
        {"TextSize", -1, true, TextSize::Medium, 1.f},
        {"InterfaceScale", 1.25, true, TextSize::Medium, 1.25f},
        {"InterfaceScale", 1.05, true, TextSize::Medium, 1.f},
        {"InterfaceScale", 30.0, true, TextSize::Medium, 1.f},
        {"InterfaceScale", "big", true, TextSize::Medium, 1.f},
    };
    for (const Case& c : cases) {
        // Each row starts from empty preferences, or the value of the row before would still be
        // read.
        Preferences::DeleteAll();
        // The value is stored with the setter of its own JSON type, so that a wrong type, such as
        // text for a number, really reaches the getters.
        if (c.stored.is_string())
            Preferences::SetString(c.key, c.stored.get<std::string>());
        else if (c.stored.is_number_integer())
            Preferences::SetInt(c.key, c.stored.get<int>());
        else
            Preferences::SetFloat(c.key, c.stored.get<float>());
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored.dump());
        EXPECT_EQ(PlayerSettings::Subtitles(), c.subtitles);
        EXPECT_EQ(PlayerSettings::GetTextSize(), c.text);
        EXPECT_FLOAT_EQ(PlayerSettings::InterfaceScale(), c.scale);
    }
}

TEST_F(SettingsTest, LargeTextIsAtLeast28PixelsAt1080LinesAndInProportionOnSmallerScreens) {
    Screen::SetSize(1920, 1080);
    PlayerSettings::SetTextSize(TextSize::Medium);
    // The arguments are the laid-out size and the canvas scale, so medium gives 20 * 1 = 20
    // pixels.
    EXPECT_FLOAT_EQ(Screen::TextPixelSize(20, 1.f), 20.f) << "medium draws as laid out";
    PlayerSettings::SetTextSize(TextSize::Small);
    EXPECT_LT(Screen::TextPixelSize(30, 1.f), 30.f);
    PlayerSettings::SetTextSize(TextSize::Large);
    // Size 14 would need doubling to reach 28, so this checks the minimum; size 40 below is past
    // it and checks that large text also grows.
    EXPECT_GE(Screen::TextPixelSize(14, 1.f), 28.f);
    EXPECT_GT(Screen::TextPixelSize(40, 1.f), 40.f) << "large text is larger, not only raised";
    // A 1280 x 720 window: canvas units of two thirds of a pixel, the minimum likewise.
    Screen::SetSize(1280, 720);
    // The minimum shrinks with the height of the screen: 28 * 720 / 1080 is about 18.7 pixels.
    EXPECT_NEAR(Screen::TextPixelSize(14, 2.f / 3.f), 28.f * 720.f / 1080.f, 0.01f);
    PlayerSettings::SetTextSize(TextSize::Medium);
    // Back at medium the minimum is gone, and 14 * 2 / 3 gives about 9.3 pixels.
    EXPECT_NEAR(Screen::TextPixelSize(14, 2.f / 3.f), 14.f * 2.f / 3.f, 0.01f);
}

TEST_F(SettingsTest, TheInterfaceScaleGrowsTheHudAndShrinksEveryScreen) {
    Screen::SetSize(1920, 1080);
    EXPECT_FLOAT_EQ(Scale(false, 1.25f), 1.25f) << "the HUD grows";
    // At this size a fitting canvas is at scale 1 already; growing to 1.25 would push its edges
    // off the screen, so the larger scale is held back.
    EXPECT_FLOAT_EQ(Scale(true, 1.25f), 1.f) << "a 1920 x 1080 window fills the screen already";
    EXPECT_FLOAT_EQ(Scale(true, 0.8f), 0.8f) << "every screen shrinks";
    EXPECT_FLOAT_EQ(Scale(false, 0.8f), 0.8f);
    // Other shapes: the window keeps its plain scale, the HUD grows.
    Screen::SetSize(1280, 1024);
    // The scale at interface scale 1 is measured rather than written down, and the two checks
    // below compare with it: unchanged for a window, 1.5 times as large for the HUD.
    const float plain = Scale(true, 1.f);
    EXPECT_FLOAT_EQ(Scale(true, 1.5f), plain);
    EXPECT_FLOAT_EQ(Scale(false, 1.5f), plain * 1.5f);
    // Undoes what the last Scale call left, so that the 1.1 checked next can only come from
    // PlayerSettings.
    Screen::SetInterfaceScale(1.f);
    // The stored choice reaches the screen.
    PlayerSettings::SetInterfaceScale(1.1f);
    EXPECT_FLOAT_EQ(Screen::interfaceScale(), 1.1f);
    PlayerSettings::SetInterfaceScale(3.f);
    EXPECT_FLOAT_EQ(Screen::interfaceScale(), 1.1f) << "not a step offered: nothing changes";
}

TEST_F(SettingsTest, TheSettingsButtonsStepThroughTheirChoicesAndStoreThem) {
    Load("SettingsMenu.json");
    Frame();
    SettingsMenu* menu = SettingsMenu::Instance();
    ASSERT_NE(menu, nullptr);
    menu->Show(true);
    Frame();
    // Looks the text up anew at each call, since a click changes it. The result of the search is
    // used without a check, so the path has to exist.
    auto label = [](const char* path) { return ui::FindText(path)->text; };

    EXPECT_EQ(label("SettingsMenu/subtitlesButton"), "Subtitles: on");
    ASSERT_TRUE(Click("SettingsMenu/subtitlesButton"));
    EXPECT_EQ(label("SettingsMenu/subtitlesButton"), "Subtitles: off");
    EXPECT_EQ(Preferences::Value("Subtitles"), Json(0));

    EXPECT_EQ(label("SettingsMenu/textSizeButton"), "Text size: medium");
    // The choices form a ring: from medium, three clicks pass large and small and end on medium
    // again, which is why the text scale is 1 afterwards.
    for (const char* next : {"large", "small", "medium"}) {
        ASSERT_TRUE(Click("SettingsMenu/textSizeButton"));
        EXPECT_EQ(label("SettingsMenu/textSizeButton"), std::string("Text size: ") + next);
    }
    EXPECT_FLOAT_EQ(Screen::textScale(), 1.f);

    ASSERT_TRUE(Click("SettingsMenu/interfaceScaleButton"));
    EXPECT_EQ(label("SettingsMenu/interfaceScaleButton"), "Interface: 110%");
    EXPECT_FLOAT_EQ(Screen::interfaceScale(), 1.1f);

    // No window here: the sizes wait in the preferences for the next start.
    ASSERT_EQ(platform::Window::Current(), nullptr);
    // The first click chooses 1280 x 720 and the second 1366 x 768, so the preferences must hold
    // the second size, its width and height under separate keys.
    ASSERT_TRUE(Click("SettingsMenu/windowSizeButton"));
    EXPECT_EQ(label("SettingsMenu/windowSizeButton"), "Window: 1280 \u00d7 720");
    ASSERT_TRUE(Click("SettingsMenu/windowSizeButton"));
    EXPECT_EQ(Preferences::Value(platform::kWindowWidthPreference), Json(1366));
    EXPECT_EQ(Preferences::Value(platform::kWindowHeightPreference), Json(768));
}

TEST_F(SettingsTest, WindowSizesAreTheCommonOnesThatFitTheScreen) {
    // A height of 1050 rules out 1080 lines, which leaves three sizes with 1600 x 900 as the
    // largest, in rising order.
    const std::vector<WindowSize> fitting = PlayerSettings::WindowSizes({1920, 1050});
    ASSERT_EQ(fitting.size(), 3u) << "1920 x 1080 does not fit under a task bar";
    EXPECT_EQ(fitting.back(), (WindowSize{1600, 900}));
    // No common size fits into 800 x 600, yet one is still returned, so the button has something
    // to offer.
    EXPECT_EQ(PlayerSettings::WindowSizes({800, 600}).size(), 1u) << "never none";
    // After the largest fitting size the choice wraps round to the smallest.
    EXPECT_EQ(PlayerSettings::NextWindowSize(fitting, {1600, 900}), (WindowSize{1280, 720}));
    EXPECT_EQ(PlayerSettings::NextWindowSize(fitting, {1400, 800}), (WindowSize{1600, 900}))
        << "a size dragged by hand steps to the next larger one";
}

TEST_F(SettingsTest, WithSubtitlesOffASpokenLineIsHeardButNotShown) {
    Load("HintPanel.json");
    Frame();
    HintPanel* hints = HintPanel::Instance();
    SpeechLine line;
    line.textKey = "SETTINGS_TITLE";
    PlayerSettings::SetSubtitles(false);
    hints->ShowHint(line, false);
    // Whether a hint is current and whether its box is drawn are separate: with subtitles off the
    // hint counts as shown while the box stays inactive.
    EXPECT_TRUE(hints->HintShown());
    EXPECT_FALSE(hints->hintBox->activeSelf());
    PlayerSettings::SetSubtitles(true);
    // The line is given again after the setting changes, so this covers the choice as it stands
    // when a hint is shown, not a change while one is open.
    hints->ShowHint(line, false);
    EXPECT_TRUE(hints->hintBox->activeSelf());
    EXPECT_EQ(hints->hintText->text, "Settings");
}

TEST_F(SettingsTest, MoveJumpRunAndCrouchFollowTheKeysAndButtonsTheyAreGiven) {
    platform::RegisterDefaultBindings();
    ScriptedInput& script = Input::Scripted();
    // Holds one key or button for a frame, takes the reading while it is down, then lets go. The
    // frames after the release let the input settle so that one check does not leak into the next.
    auto held = [&](const char* source, auto read) {
        script.Hold(source);
        Frame();
        const bool on = read();
        script.Release(source);
        Frame();
        Frame();
        return on;
    };
    // All three axes must be pushed at once, so one binding that failed to follow the key is
    // enough to make this false.
    auto forward = [] {
        return Input::GetAxisRaw("Vertical") > 0.5f && Input::GetAxisRaw("CartVer") > 0.5f &&
               Input::GetAxisRaw("DroneVertical") > 0.5f;
    };
    ASSERT_TRUE(platform::SetActionKey("moveForward", KeyCode::I));
    EXPECT_TRUE(held("I", forward)) << "on foot, the trolley and the drone";
    EXPECT_FALSE(held("W", forward));
    EXPECT_TRUE(held("Up", forward)) << "the arrows stay beside the move keys";
    // The action named second is left out of the answer, so a key used by moveForward alone has no
    // conflicts.
    EXPECT_EQ(platform::ActionsUsing(KeyCode::I, "moveForward").size(), 0u);

    ASSERT_TRUE(platform::SetActionKey("jumpButton", KeyCode::J));
    // Jumping and the drone's climb share one action, so moving it to J must move both.
    EXPECT_TRUE(held("J", [] { return GameUtils::JumpHeld() && GameUtils::DroneUpHeld(); }));
    EXPECT_FALSE(held("Space", [] { return GameUtils::JumpHeld(); }));
    ASSERT_TRUE(platform::SetActionPad("crouchButton", platform::PadControl::Of(GamepadButton::Y)));
    EXPECT_TRUE(held("pad:Y", [] { return GameUtils::DroneDownHeld(); }));
    EXPECT_FALSE(held("pad:B", [] { return GameUtils::DroneDownHeld(); }));
    // Y is also release's button by default. Sharing is allowed, and the other action is reported,
    // which is what a conflict text needs.
    EXPECT_EQ(platform::ActionsUsingPad(platform::PadControl::Of(GamepadButton::Y), "crouchButton"),
              std::vector<std::string>{"releaseButton"});
    ASSERT_TRUE(platform::SetActionKey("runButton", KeyCode::RightShift));
    // Running is a toggle, read in the frame of the press, so this presses once instead of using
    // held.
    script.Press("Right Shift");
    Frame();
    EXPECT_TRUE(GameUtils::RunTogglePressed());
    EXPECT_FALSE(platform::SetActionPad("moveForward", platform::PadControl::Of(GamepadButton::A)))
        << "the stick moves, not a button";

    // One reset restores keys and buttons alike, as W, Space and pad B below show.
    platform::ResetActionKeys();
    EXPECT_TRUE(held("W", forward));
    EXPECT_TRUE(held("Space", [] { return GameUtils::JumpHeld(); }));
    EXPECT_TRUE(held("pad:B", [] { return GameUtils::DroneDownHeld(); }));
}

TEST_F(SettingsTest, StoredBindingsNamingNothingKnownAreLeftOut) {
    // The one good entry stands between two bad ones, an unknown key and an unknown action, so
    // moveLeft on J shows that a bad entry does not cost the others.
    Preferences::SetString(platform::kKeyBindingsKey,
                           R"({"jumpButton":"Nope","moveLeft":"J","fly":"K"})");
    // Three cases: an action that takes no button, a stick axis where a button is needed, and a
    // valid button in lower case, which is still recognised.
    Preferences::SetString(
        platform::kPadBindingsKey,
        R"({"moveForward":"A","jumpButton":"LeftX","runButton":"rightshoulder"})");
    // The preferences have to be written before this call, which applies them over the defaults.
    platform::RegisterDefaultBindings();
    // A rejected entry leaves the action on its default, here Space, rather than without a key.
    EXPECT_EQ(platform::ActionKey("jumpButton"), KeyCode::Space);
    EXPECT_EQ(platform::ActionKey("moveLeft"), KeyCode::J);
    EXPECT_TRUE(platform::ActionPad("moveForward").none());
    EXPECT_EQ(platform::ActionPad("jumpButton"), platform::PadControl::Of(GamepadButton::A));
    EXPECT_EQ(platform::ActionPad("runButton"),
              platform::PadControl::Of(GamepadButton::RightShoulder));
}
