/*
 * Tests the rules that decide whether a UI control can be clicked, and by whom the click is heard.
 * A call names a control by path or pointer; the UI checks that it exists, is shown, is uncovered
 * and is interactable, and either fires its events or returns a ClickError with a message.
 * ClickRulesTest builds one dialog with a button, toggle and slider and counts their events, so a
 * refused call can be shown to have changed nothing. The later tests send raw pointer events,
 * which must reach the same controls as the direct calls.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UI.h"
#include "engine/ui/WidgetTree.h"

using namespace gw;
using gw::testing::UiTest;

namespace {

/// A button inside a panel inside a dialog group, each stage of which a case can break.
struct ClickRulesTest : UiTest {
    // These pointers refer to objects of the current scene. Rebuild destroys those objects, and
    // SetUp then points the members at the new ones.
    GameObject* dialog = nullptr;
    CanvasGroup* dialogGroup = nullptr;
    GameObject* panel = nullptr;
    Button* button = nullptr;
    Toggle* toggle = nullptr;
    Slider* slider = nullptr;
    int clicks = 0, hookCalls = 0, toggleEvents = 0, sliderEvents = 0;
    // Records the names of the callbacks in the order they ran, which the counters alone cannot
    // show.
    std::vector<std::string> order;

    // Runs before each test and again from Rebuild, so it has to reset everything it touches and
    // not rely on the member initialisers.
    void SetUp() override {
        UiTest::SetUp();
        // A rebuild reuses the same fixture object, so counts from the previous case would
        // otherwise carry over.
        clicks = hookCalls = toggleEvents = sliderEvents = 0;
        order.clear();
        dialog = Widget("Dialog", 0, 0, 1920, 1080);
        dialogGroup = dialog->AddComponent<CanvasGroup>();
        panel = Widget("panel", dialog->transform(), 100, 100, 1000, 600);
        button = MakeButton("okButton", panel->transform(), 50, 50);
        GameObject* t = Widget("soundToggle", panel->transform(), 50, 200, 80, 80);
        t->AddComponent<Image>();
        toggle = t->AddComponent<Toggle>();
        GameObject* s = Widget("volumeSlider", panel->transform(), 50, 350, 400, 40);
        s->AddComponent<Image>();
        slider = s->AddComponent<Slider>();
        // 0.5 is the baseline that ExpectNothingChanged compares with. It differs from the 0.9 the
        // tests try to set, so a refused change that still got through would show.
        slider->SetValueWithoutNotify(0.5f);
        button->onClick.AddListener([this] {
            ++clicks;
            order.push_back("onClick");
        });
        toggle->onValueChanged.AddListener([this](bool) { ++toggleEvents; });
        slider->onValueChanged.AddListener([this](float) { ++sliderEvents; });
        // The hook receives the clicked component, whichever control it is, so one counter covers
        // the button and the toggle.
        ui::SetClickHook([this](Component*) {
            ++hookCalls;
            order.push_back("hook");
        });
    }

    /// Back to a fresh screen: every object of the scene destroyed, then built again.
    void Rebuild() {
        // The roots are gathered into a separate list first, so destroying them does not disturb
        // the scene's own list during the loop.
        std::vector<GameObject*> roots;
        SceneManager::GetActiveScene()->GetRootObjects(roots);
        for (GameObject* r : roots) Destroy(r);
        // A frame runs between destroying and building, so the old objects are gone before widgets
        // with the same names are created and looked up by path.
        Frame();
        SetUp();
    }

    // Checks events and values together: a control could change its value without an event, or
    // send an event without changing. The label names the failing case in the output.
    void ExpectNothingChanged(const std::string& label) {
        EXPECT_EQ(clicks, 0) << label;
        EXPECT_EQ(hookCalls, 0) << label;
        EXPECT_EQ(toggleEvents, 0) << label;
        EXPECT_FALSE(toggle->isOn()) << label;
        EXPECT_EQ(sliderEvents, 0) << label;
        EXPECT_FLOAT_EQ(slider->value(), 0.5f) << label;
    }
};

// One way of making the controls unreachable, with the error that all three calls must then
// return.
struct RuleCase {
    const char* label;
    std::function<void(ClickRulesTest&)> breakIt;
    ui::ClickError expected;
};

}  // namespace

TEST_F(ClickRulesTest, ReachableButtonFiresOnceAfterTheHook) {
    EXPECT_TRUE(ui::IsReachable(button));
    // The button really sits at Dialog/panel/okButton, so a path may leave out levels in between.
    ui::ClickResult r = ui::Click("Dialog/okButton");
    EXPECT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(clicks, 1);
    // The hook must run before the button's own listeners, and each of them once.
    EXPECT_EQ(order, (std::vector<std::string>{"hook", "onClick"}));
    EXPECT_FALSE(button->isPressed()) << "released after the click";
}

// Breaks one condition at a time on a fresh screen and tries all three controls. Hidden, Blocked,
// NotInteractable and Missing must stay distinct, since the error is how a caller learns what
// stood in the way.
TEST_F(ClickRulesTest, UnreachableControlsFailAndChangeNothing) {
    const RuleCase cases[] = {
        {"missing", [](ClickRulesTest& t) { t.dialog->name = "renamed"; }, ui::ClickError::Missing},
        {"inactive itself",
         [](ClickRulesTest& t) {
             // All three controls are switched off because the loop expects the same error from
             // each; the other Hidden cases change a shared parent instead.
             t.button->gameObject()->SetActive(false);
             t.toggle->gameObject()->SetActive(false);
             t.slider->gameObject()->SetActive(false);
         },
         ui::ClickError::Hidden},
        {"inactive parent", [](ClickRulesTest& t) { t.panel->SetActive(false); }, ui::ClickError::Hidden},
        {"group alpha 0", [](ClickRulesTest& t) { t.dialogGroup->alpha = 0; }, ui::ClickError::Hidden},
        {"group not blocking", [](ClickRulesTest& t) { t.dialogGroup->blocksRaycasts = false; }, ui::ClickError::Hidden},
        {"hidden panel", [](ClickRulesTest& t) { t.dialogGroup->SetShown(false); }, ui::ClickError::Hidden},
        {"overlay above",
         [](ClickRulesTest& t) { t.MakePanel("overlay", t.dialog->transform(), 0, 0, 1920, 1080); },
         ui::ClickError::Blocked},
        {"canvas sorted above",
         [](ClickRulesTest& t) {
             // Sort order 5 puts this canvas above the dialog's, so its full-size panel covers
             // everything although it is no relative of the dialog.
             Canvas* top = t.MakeCanvas("Popup", 5);
             t.MakePanel("shade", top->transform(), 0, 0, 1920, 1080);
         },
         ui::ClickError::Blocked},
        {"off screen", [](ClickRulesTest& t) { t.panel->GetComponent<RectTransform>()->anchoredPosition.x = 5000; },
         ui::ClickError::Hidden},
        {"not interactable", [](ClickRulesTest& t) {
             // Interactability is set per control here, while the next case gets the same error
             // through the group above them.
             t.button->interactable = false;
             t.toggle->interactable = false;
             t.slider->interactable = false;
         }, ui::ClickError::NotInteractable},
        {"group not interactable", [](ClickRulesTest& t) { t.dialogGroup->interactable = false; },
         ui::ClickError::NotInteractable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Without a fresh screen, the damage of earlier cases would add up and hide which
        // condition caused the error.
        Rebuild();
        c.breakIt(*this);
        ui::ClickResult b = ui::Click("Dialog/okButton");
        ui::ClickResult t = ui::Click("Dialog/soundToggle");
        ui::ClickResult s = ui::SetSlider("Dialog/volumeSlider", 0.9f);
        EXPECT_EQ(b.error, c.expected) << b.message;
        EXPECT_EQ(t.error, c.expected) << t.message;
        EXPECT_EQ(s.error, c.expected) << s.message;
        EXPECT_FALSE(b.message.empty());
        ExpectNothingChanged(c.label);
        // Reachability is about being shown and uncovered, so a button that is merely not
        // interactable still counts as reachable. In the missing case just the dialog's name
        // changed, and the button pointer remains good.
        if (c.expected != ui::ClickError::NotInteractable && c.expected != ui::ClickError::Missing) {
            EXPECT_FALSE(ui::IsReachable(button));
        }
    }
}

// Adds several full-size layers that must not block, all left in place together, so a single
// successful click clears every one of them.
TEST_F(ClickRulesTest, OnlyWhatIsAboveAndTakesRaycastsBlocks) {
    // Below the button (earlier sibling of its panel): no effect.
    Image* under = MakePanel("under", dialog->transform(), 0, 0, 1920, 1080);
    // Siblings draw in order, later ones on top. Index 0 moves this panel behind the one that
    // holds the button.
    under->transform()->SetSiblingIndex(0);
    // Above it but letting clicks through.
    Image* glass = MakePanel("glass", dialog->transform(), 0, 0, 1920, 1080);
    glass->raycastTarget = false;
    // Above it but hidden by its own group.
    Image* ghost = MakePanel("ghost", dialog->transform(), 0, 0, 1920, 1080);
    // The group hides the image without deactivating it, so the object stays active in the tree
    // and the hit test has to respect the group.
    ghost->gameObject()->AddComponent<CanvasGroup>()->SetShown(false);
    // A canvas sorted below this one, created later.
    Canvas* back = MakeCanvas("Backdrop", -1);
    MakePanel("wall", back->transform(), 0, 0, 1920, 1080);
    // The button's own label over it still leads to the button.
    GameObject* label = Widget("label", button->transform(), 0, 0, 200, 80);
    label->AddComponent<Text>()->text = "OK";

    // Clicks by pointer instead of by path; the same reach rules apply.
    ui::ClickResult r = ui::Click(button);
    EXPECT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(clicks, 1);
}

TEST_F(ClickRulesTest, APartlyCoveredButtonIsClickedWhereAFingerCanReachIt) {
    // Covers the button's centre and left part, leaving its right fifth free.
    MakePanel("badge", dialog->transform(), 100, 100, 50 + 160, 600);
    // The button starts at x = 100 + 50 = 150 and is 200 wide, while the badge ends at 100 + 210 =
    // 310. The strip from 310 to 350 is free, so testing the centre at 250 alone would wrongly
    // report it as blocked.
    ui::ClickResult r = ui::Click(button);
    EXPECT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(clicks, 1);

    MakePanel("cover", dialog->transform(), 0, 0, 1920, 1080);
    r = ui::Click(button);
    EXPECT_EQ(r.error, ui::ClickError::Blocked);
    // The message must name the object in the way, so that a failed click can be traced to its
    // cause.
    EXPECT_NE(r.message.find("cover"), std::string::npos) << r.message;
    EXPECT_EQ(clicks, 1);
}

// Being seen and being clickable are separate questions: a caption that takes no raycasts can be
// reachable and still refuse a click.
TEST_F(ClickRulesTest, VisibilityOfLabelsIsAboutBeingCovered) {
    GameObject* caption = Widget("caption", panel->transform(), 600, 50, 300, 50);
    Text* text = caption->AddComponent<Text>();
    text->raycastTarget = false;
    EXPECT_TRUE(ui::IsReachable(caption)) << "shown and uncovered, though it takes no clicks itself";
    EXPECT_EQ(ui::Click(caption).error, ui::ClickError::NotInteractable) << "nothing to click";
    MakePanel("overlay", dialog->transform(), 0, 0, 1920, 1080);
    EXPECT_FALSE(ui::IsReachable(caption));
}

// A click needs press and release on the same control. PointerDown returns whether the UI took the
// press, which lets the caller pass other presses on.
TEST_F(UiTest, PointerInputFollowsTheSameHitTest) {
    int clicks = 0;
    Button* b = MakeButton("b", 100, 100);
    b->onClick.AddListener([&] { ++clicks; });
    Vector2 inside(150, 120), outside(600, 600);

    EXPECT_TRUE(ui::PointerDown(inside));
    EXPECT_TRUE(b->isPressed());
    ui::PointerUp(inside);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->isPressed());

    // Released elsewhere: no click.
    ui::PointerDown(inside);
    // The pointer leaves the button while it is held, so the press began there but the release
    // must not count.
    ui::PointerMove(outside);
    ui::PointerUp(outside);
    EXPECT_EQ(clicks, 1);

    // Pressed elsewhere, released on it: no click either.
    EXPECT_FALSE(ui::PointerDown(outside)) << "nothing of the UI there";
    ui::PointerUp(inside);
    EXPECT_EQ(clicks, 1);

    // A non-interactable button still takes (and swallows) the press.
    b->interactable = false;
    // Taking the press without acting on it keeps it from passing through a disabled button to
    // whatever lies behind.
    EXPECT_TRUE(ui::PointerDown(inside));
    ui::PointerUp(inside);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ui::HandlerAt(inside), b);
    EXPECT_EQ(ui::HandlerAt(outside), nullptr);
}

// Both buttons occupy the same place, so the sort orders alone decide which is hit: the nested
// canvas has 10, the later one 3.
TEST_F(UiTest, NestedCanvasWithItsOwnSortOrderDrawsAboveLaterCanvases) {
    GameObject* holder = Widget("holder", 0, 0, 1920, 1080);
    Canvas* nested = holder->AddComponent<Canvas>();
    // This flag makes the nested canvas use its own sortOrder.
    nested->overrideSorting = true;
    nested->sortOrder = 10;
    Button* front = MakeButton("front", holder->transform(), 100, 100);
    Canvas* later = MakeCanvas("Later", 3);
    Button* back = MakeButton("back", later->transform(), 100, 100);

    EXPECT_EQ(ui::HandlerAt(Vector2(150, 120)), front);
    EXPECT_TRUE(ui::IsReachable(front));
    EXPECT_EQ(ui::CheckReach(back->gameObject()).error, ui::ClickError::Blocked);

    std::vector<ui::WidgetView> views;
    ui::CollectWidgets(views);
    ASSERT_FALSE(views.empty());
    // The list runs from back to front, so the last entry is the topmost widget. The assertion
    // before it keeps back() from being called on an empty list.
    EXPECT_EQ(views.back().object, front->gameObject()) << "drawn last";
}

namespace {
/// A second handler on a control's object, as a layout editor adds to movable controls.
class DragRecorder : public Component, public ui::PointerHandler {
    GW_COMPONENT(DragRecorder)
public:
    int downs = 0, clicks = 0;
    Vector2 moved{0};
    void OnPointerDown(const ui::PointerEvent&) override { ++downs; }
    // Sums the deltas, so the total is the distance dragged however many moves it took.
    void OnDrag(const ui::PointerEvent& e) override { moved += e.delta; }
    void OnPointerClick(const ui::PointerEvent&) override { ++clicks; }
};
}  // namespace

// Puts two handlers on one object and checks that neither takes the event away from the other.
TEST_F(UiTest, EveryHandlerOnTheObjectThatTookThePointerHearsIt) {
    Button* b = MakeButton("b", 100, 100);
    auto* rec = b->gameObject()->AddComponent<DragRecorder>();
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    ui::PointerDown(Vector2(150, 120));
    ui::PointerMove(Vector2(160, 125));
    ui::PointerUp(Vector2(160, 125));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(rec->downs, 1);
    EXPECT_EQ(rec->clicks, 1);
    // One move from (150, 120) to (160, 125) gives (10, 5), and the release at the same point adds
    // nothing.
    EXPECT_EQ(rec->moved, Vector2(10, 5));
    // The click is aimed at the recorder, but the button beside it must fire too, which the count
    // of 2 below confirms.
    EXPECT_TRUE(ui::Click(rec).ok()) << "the object is one control";
    EXPECT_EQ(clicks, 2);
}
