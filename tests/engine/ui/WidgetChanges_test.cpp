// What covers the screen centre follows every change to a widget in between two asks of the
// same frame, with nothing made, destroyed, shown or hidden: the pause menu and the player ask
// several times a frame, and game code moves, fades and turns widgets between them.
#include <functional>

#include "engine/ui/Focus.h"
#include "engine/ui/Graphic.h"
#include "tests/engine/ui/UiFixture.h"

using namespace gw;

namespace {

// A window over the screen centre on a canvas of its own above the screen's canvas, and a
// backdrop on the screen's canvas under it.
struct Screen2 {
    Canvas* windowCanvas = nullptr;
    GameObject* window = nullptr;
    CanvasGroup* group = nullptr;
    Image* backdrop = nullptr;
};

struct Change {
    const char* name;
    // Applies the change (`away`) or takes it back; the window no longer answers while away.
    std::function<void(Screen2&, bool away)> apply;
    bool backdropAnswersWhileAway = true;
};

struct WidgetChangeTest : gw::testing::UiTest, ::testing::WithParamInterface<Change> {};

TEST_P(WidgetChangeTest, TheAnswerFollowsAChangeWithinTheFrame) {
    Screen2 s;
    s.backdrop = MakePanel("backdrop", canvas->transform(), 0, 0, 1920, 1080);
    s.windowCanvas = MakeCanvas("Windows", 5);
    s.window = Widget("window", s.windowCanvas->transform(), 660, 340, 600, 400);
    s.window->AddComponent<Image>();
    s.group = s.window->AddComponent<CanvasGroup>();
    Frame();
    const Graphic* windowGraphic = s.window->GetComponent<Graphic>();
    ASSERT_EQ(ui::WindowAtScreenCentre(), windowGraphic);

    const Change& c = GetParam();
    c.apply(s, true);
    const Graphic* expected = c.backdropAnswersWhileAway ? s.backdrop : nullptr;
    EXPECT_EQ(ui::WindowAtScreenCentre(), expected) << "asked again in the same frame";
    Frame();
    EXPECT_EQ(ui::WindowAtScreenCentre(), expected) << "the next frame";
    c.apply(s, false);
    EXPECT_EQ(ui::WindowAtScreenCentre(), windowGraphic) << "taken back";
}

RectTransform* Rect(GameObject* go) {
    return go->GetComponent<RectTransform>();
}

INSTANTIATE_TEST_SUITE_P(
    Changes, WidgetChangeTest,
    ::testing::Values(
        Change{"Moved",
               [](Screen2& s, bool away) {
                   Rect(s.window)->anchoredPosition = away ? Vector2(0, -10) : Vector2(660, -340);
               }},
        Change{"Shrunk",
               [](Screen2& s, bool away) {
                   Rect(s.window)->sizeDelta = away ? Vector2(200, 100) : Vector2(600, 400);
               }},
        Change{"AnchoredElsewhere",
               [](Screen2& s, bool away) {
                   Rect(s.window)->anchorMin = Rect(s.window)->anchorMax =
                       away ? Vector2(0, 0) : Vector2(0, 1);
               }},
        Change{"PivotMoved",
               [](Screen2& s, bool away) {
                   Rect(s.window)->pivot = away ? Vector2(1, 0) : Vector2(0, 1);
               }},
        Change{"ScaledToNothing",
               [](Screen2& s, bool away) {
                   s.window->transform()->SetLocalScale(Vector3(away ? 0.f : 1.f));
               }},
        Change{"TurnedAside",
               [](Screen2& s, bool away) {
                   // About its top-left corner, a quarter turn swings it up off the screen.
                   s.window->transform()->SetLocalRotation(math::Euler({0, 0, away ? 90.f : 0.f}));
               }},
        Change{"FadedOut", [](Screen2& s, bool away) { s.group->alpha = away ? 0.f : 1.f; }},
        Change{"LetsInputThrough", [](Screen2& s, bool away) { s.group->blocksRaycasts = !away; }},
        Change{"NotATarget",
               [](Screen2& s, bool away) {
                   s.window->GetComponent<Graphic>()->raycastTarget = !away;
               }},
        Change{"SortedBelow",
               [](Screen2& s, bool away) { s.windowCanvas->sortOrder = away ? -5 : 5; }},
        Change{"BackdropNoLongerATarget",
               [](Screen2& s, bool away) {
                   // The window stays in front, but let it through and leave nothing behind.
                   s.group->blocksRaycasts = !away;
                   s.backdrop->raycastTarget = !away;
               },
               false},
        Change{"ScreenResized",
               [](Screen2&, bool away) {
                   // Twice as wide: the canvas grows wider than the window reaches.
                   gw::Screen::SetSize(away ? 3840 : 1920, 1080);
               }},
        Change{"InterfaceScaled",
               // Everything shrinks towards the top-left: the window's right edge passes the
               // centre, the backdrop still reaches over it.
               [](Screen2&, bool away) { gw::Screen::SetInterfaceScale(away ? 0.75f : 1.f); }}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

}  // namespace
