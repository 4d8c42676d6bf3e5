// The direction arrow, the money label and the tutorial pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetTree.h"
#include "game/core/GameUtils.h"
#include "game/ui/DirectionArrow.h"
#include "game/ui/MoneyLabel.h"
#include "game/ui/TutorialPointer.h"
#include "tests/game/ui/UiFixture.h"

using namespace gw;

namespace {

// Positive angles turn left from straight up, matching a z rotation: left is 90, right is -90, and
// up-right (1, 1) is -45.
TEST(DirectionArrowAngleTest, CounterClockwiseFromUp) {
    struct Case {
        Vector2 dir;
        float degrees;
    };
    for (const Case& c : {Case{{0, 1}, 0}, Case{{-1, 0}, 90}, Case{{1, 0}, -90}, Case{{0, -1}, 180},
                          Case{{1, 1}, -45}, Case{{-1, -1}, 135}}) {
        float a = DirectionArrow::AngleFromUp(c.dir);
        // Straight down may come out as 180 or -180, which are the same direction, so the sign is
        // dropped for that case.
        if (c.degrees == 180) a = std::fabs(a);
        EXPECT_NEAR(a, c.degrees, 1e-3f) << c.dir.x << "," << c.dir.y;
    }
}

class ArrowTest : public gw::testing::UiFixture {
protected:
    // Builds a small pad by hand and wires the arrow's references itself. DirectionArrow sits on
    // the root rather than on the pivot, because the pivot is the object it switches on and off.
    void SetUp() override {
        UiFixture::SetUp();
        GameObject* root = ui::CreateWidget("Pad");
        root->AddComponent<Canvas>();
        group = root->AddComponent<CanvasGroup>();
        GameObject* pivot = ui::CreateWidget("arrowPivot", root->transform());
        arrow = root->AddComponent<DirectionArrow>();
        arrow->group = Ref<CanvasGroup>(group);
        arrow->arrow = Ref<GameObject>(pivot);
        arrow->arrowRect = Ref<RectTransform>(pivot->GetComponent<RectTransform>());
        // Starts hidden, so an arrow seen later was switched on by the component.
        pivot->SetActive(false);
    }
    bool ArrowShown() const { return arrow->arrow->activeSelf(); }
    float ArrowAngle() const { return arrow->arrow->transform()->localEulerAngles().z; }
    // Sets both axes, then runs two frames so that the new values are read and have reached the
    // arrow before a test looks at it.
    void Stick(float x, float y) {
        Input::Scripted().SetAxis("Horizontal", x);
        Input::Scripted().SetAxis("Vertical", y);
        Frame();
        Frame();
    }
    CanvasGroup* group = nullptr;
    DirectionArrow* arrow = nullptr;
};

// The threshold applies to the length of the stick vector, not to each axis: (0.6, 0.6) is about
// 0.85 long and stays hidden, while (0.7, 0.7) is about 0.99 long and shows the arrow.
TEST_F(ArrowTest, ShownOnlyBeyondNineTenths) {
    struct Case {
        Vector2 stick;
        bool shown;
    };
    for (const Case& c : {Case{{0, 0.9f}, false}, Case{{0.9f, 0}, false}, Case{{0, 0.91f}, true},
                          Case{{0.6f, 0.6f}, false}, Case{{0.7f, 0.7f}, true}, Case{{0, 0}, false}}) {
        Stick(c.stick.x, c.stick.y);
        EXPECT_EQ(ArrowShown(), c.shown) << c.stick.x << "," << c.stick.y;
    }
}

TEST_F(ArrowTest, PointsWhereTheStickPoints) {
    Stick(-1.f, 0.f);
    ASSERT_TRUE(ArrowShown());
    EXPECT_NEAR(ArrowAngle(), 90.f, 0.1f);
    Stick(0.f, 1.f);
    EXPECT_NEAR(ArrowAngle(), 0.f, 0.1f);
}

TEST_F(ArrowTest, AHiddenPadStopsReadingTheStick) {
    Stick(0.f, 1.f);
    ASSERT_TRUE(ArrowShown());
    // The stick moves right after this; had it still been read, the angle would have turned to -90
    // instead of staying at 0.
    group->SetShown(false);
    Stick(1.f, 0.f);
    // Input is kept from the last shown frame, so the arrow still points up.
    EXPECT_NEAR(ArrowAngle(), 0.f, 0.1f);
}

// Sets input directly and calls LateUpdate without running a frame, so no stick reading can
// overwrite the value. That pins the comparison as strictly greater: 0.9 is hidden, 0.9001 is
// shown.
TEST(DirectionArrowExactTest, LengthExactlyNineTenthsIsHidden) {
    Engine engine;
    GameObject* root = CreateObject("Arrow");
    GameObject* pivot = CreateObject("pivot", root->transform());
    auto* arrow = root->AddComponent<DirectionArrow>();
    arrow->arrow = Ref<GameObject>(pivot);
    arrow->input = Vector2(0.f, 0.9f);
    arrow->LateUpdate();
    EXPECT_FALSE(pivot->activeSelf());
    arrow->input = Vector2(0.f, 0.9001f);
    arrow->LateUpdate();
    EXPECT_TRUE(pivot->activeSelf());
}

class MoneyLabelTest : public gw::testing::UiFixture {};

TEST_F(MoneyLabelTest, FollowsTheBalanceAndPopsOnAChange) {
    // Puts the text and its MoneyLabel on one object and returns the text, which is what the test
    // reads and whose scale it watches.
    auto MakeLabel = [](const char* name) {
        GameObject* go = ui::CreateWidget(name);
        go->AddComponent<Canvas>();
        auto* text = go->AddComponent<Text>();
        go->AddComponent<MoneyLabel>()->text = Ref<Text>(text);
        return text;
    };
    // The balance is set before either label exists, so the first text can't depend on a change
    // arriving later.
    data->SetMoney(1200);
    Text* hud = MakeLabel("HudMoney");
    Text* shop = MakeLabel("ShopMoney");
    Frame();
    EXPECT_EQ(hud->text, "<color=green>$1200</color>");
    EXPECT_FLOAT_EQ(hud->transform()->localScale().x, 1.f);  // no pop for the first showing
    data->SetMoney(-50);
    // No frame runs between the change and this check, so the text must be updated within SetMoney
    // itself. The minus goes before the dollar sign.
    EXPECT_EQ(hud->text, "<color=red>-$50</color>");
    EXPECT_EQ(shop->text, hud->text);  // both labels follow the one callback
    Frame();
    // The pop is an animation and needs a frame to show; half a second later the scale must be
    // back at 1.
    EXPECT_GT(hud->transform()->localScale().x, 1.05f);
    Run(0.5f);
    EXPECT_NEAR(hud->transform()->localScale().x, 1.f, 1e-3f);
    // The frame after Destroy lets the removal finish before the next balance change is announced.
    Destroy(shop->gameObject());
    Frame();
    data->SetMoney(0);  // a destroyed label drops out quietly
    EXPECT_EQ(hud->text, "<color=grey>$0</color>");
}

class PointerTest : public gw::testing::UiFixture {
protected:
    // The pointer comes from its layout file, so Instance is fetched after Load. The target sits
    // on a canvas of its own, outside the pointer's tree, and counts the clicks that reach it.
    void SetUp() override {
        UiFixture::SetUp();
        Load("TutorialPointer.json");
        pointer = TutorialPointer::Instance();
        GameObject* screen = ui::CreateWidget("Screen");
        screen->AddComponent<Canvas>();
        GameObject* b = ui::CreateWidget("target", screen->transform());
        b->GetComponent<RectTransform>()->Place({0, 0}, {300, 200}, {120, 80});
        b->AddComponent<Image>();
        target = b->AddComponent<Button>();
        target->onClick.AddListener([this] { ++targetClicks; });
        Frame();
    }
    /// The target is undimmed and nothing of the pointer but its (clear) button lies over
    /// it, while everything else on the screen is dimmed.
    ::testing::AssertionResult CoversTargetOnly(const ui::Rect& t) {
        // Half a unit of slack keeps rectangles that merely share an edge from counting as
        // overlapping: one ending at 100 and one starting at 100 don't overlap, since 100 < 99.5
        // is false.
        auto overlaps = [](const ui::Rect& a, const ui::Rect& b) {
            return a.xMin() < b.xMax() - 0.5f && b.xMin() < a.xMax() - 0.5f && a.yMin() < b.yMax() - 0.5f &&
                   b.yMin() < a.yMax() - 0.5f;
        };
        std::vector<ui::WidgetView> views;
        ui::CollectWidgets(views);
        float dimmed = 0.f;
        for (const ui::WidgetView& v : views) {
            // Looks just at drawn widgets below the pointer; the target's own image would
            // otherwise count as lying over itself.
            if (!v.graphic || !v.object->transform()->IsChildOf(pointer->transform())) continue;
            if (v.object == pointer->pointerButton->gameObject()) continue;
            if (overlaps(v.screenRect, t))
                return ::testing::AssertionFailure() << v.object->name << " lies over the target";
            // Matches names that begin with "dim" and adds up their areas.
            if (v.object->name.rfind("dim", 0) == 0) dimmed += v.screenRect.width * v.screenRect.height;
        }
        const float screen = static_cast<float>(Screen::width()) * static_cast<float>(Screen::height());
        const ui::Rect hole = pointer->pointerRect->GetWorldRect();
        // The dim panels and the hole together must make up the screen's area to within a
        // thousandth. A gap between panels would leave the sum short, and overlapping panels would
        // push it over.
        if (std::abs(dimmed + hole.width * hole.height - screen) > screen * 0.001f)
            return ::testing::AssertionFailure() << "dimmed " << dimmed << " + hole of " << screen;
        return ::testing::AssertionSuccess();
    }
    TutorialPointer* pointer = nullptr;
    Button* target = nullptr;
    int targetClicks = 0;
};

TEST_F(PointerTest, TheOverlayBlocksEverythingButThePointer) {
    // This click shows that the target can be reached without the overlay, so the refused click
    // further down is the overlay's doing. It also accounts for the count of 1 checked there.
    ASSERT_TRUE(Click("Screen/target"));
    int actions = 0;
    pointer->PointAt([&] { ++actions; }, target->GetComponent<RectTransform>(), 140.f);
    EXPECT_TRUE(pointer->IsShown());
    EXPECT_FALSE(Click("Screen/target"));
    EXPECT_EQ(targetClicks, 1);
    // The hole sits over the target, at least a finger's press, and takes it.
    const ui::Rect hole = pointer->pointerRect->GetWorldRect();
    const ui::Rect over = target->GetComponent<RectTransform>()->GetWorldRect();
    EXPECT_NEAR(hole.center().x, over.center().x, 1.f);
    EXPECT_NEAR(hole.center().y, over.center().y, 1.f);
    EXPECT_GE(pointer->pointerRect->sizeDelta.x, TutorialPointer::kTouchSide - 0.01f);
    EXPECT_GE(pointer->pointerRect->sizeDelta.y, TutorialPointer::kTouchSide - 0.01f);
    EXPECT_TRUE(CoversTargetOnly(over));
    // The click inside the hole lands on the pointer's button, which runs the action once, hides
    // the overlay and drops the action; the target is reachable again afterwards.
    ASSERT_TRUE(Click("TutorialPointer/pointerButton"));
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(pointer->IsShown());
    EXPECT_FALSE(pointer->HasPendingAction());
    ASSERT_TRUE(Click("Screen/target"));
}

// Pending actions are replaced, not queued: one click runs the second action and the first is
// never called.
TEST_F(PointerTest, ANewPointReplacesThePendingAction) {
    int first = 0, second = 0;
    pointer->PointAt([&] { ++first; }, target->GetComponent<RectTransform>(), 100.f);
    pointer->PointAt([&] { ++second; }, target->GetComponent<RectTransform>(), 100.f);
    ASSERT_TRUE(Click("TutorialPointer/pointerButton"));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(PointerTest, AnActionMayPointAtTheNextControlAtOnce) {
    int second = 0;
    RectTransform* rect = target->GetComponent<RectTransform>();
    // The outer action calls PointAt while the click is still being handled. The pointer's own
    // hiding and clearing must therefore not come after the action, or it would wipe out the step
    // just set.
    pointer->PointAt([&] { pointer->PointAt([&] { ++second; }, rect, 80.f); }, rect, 140.f);
    ASSERT_TRUE(Click("TutorialPointer/pointerButton"));
    EXPECT_TRUE(pointer->IsShown());  // the chain's next step is showing
    ASSERT_TRUE(Click("TutorialPointer/pointerButton"));
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(pointer->IsShown());
}

// The border swings out and back while the hole stays on the target and nothing drawn by
// the pointer lies over it: a target wider than the asked size keeps its label clear.
TEST_F(PointerTest, TheBorderPulsesOutsideTheTarget) {
    RectTransform* rect = target->GetComponent<RectTransform>();
    // The asked size of 60 is smaller than the 120 by 80 target, so the hole has to grow to fit
    // the target. An empty action is accepted, as nothing is clicked here.
    pointer->PointAt({}, rect, 60.f);
    // Both start at the far extreme, so the first frame's gap replaces them; their difference at
    // the end is the swing of the border.
    float lo = 1e6f, hi = 0.f;
    for (int i = 0; i < 60; ++i) {
        Frame();
        lo = std::min(lo, pointer->FrameGap());
        hi = std::max(hi, pointer->FrameGap());
        ASSERT_TRUE(CoversTargetOnly(rect->GetWorldRect())) << "frame " << i;
    }
    EXPECT_GT(hi - lo, 8.f);
}

// Near the bottom edge the "tap here" plate goes above the target, still on the screen.
TEST_F(PointerTest, TheCaptionStaysOnTheScreen) {
    RectTransform* rect = target->GetComponent<RectTransform>();
    // Moves the target to the bottom edge, which leaves little room for the plate below it.
    rect->Place({0.5f, 0}, {0, 60}, {300, 100});
    Frame();
    pointer->PointAt({}, rect, 90.f);
    Frame();
    const ui::Rect plate = pointer->caption->GetWorldRect();
    // Screen y grows downwards here: the plate's yMax is its lower edge and must not pass the
    // target's top, and y >= 0 keeps the plate from leaving the screen at the top.
    EXPECT_LT(plate.yMax(), rect->GetWorldRect().y + 0.5f);
    EXPECT_GE(plate.y, 0.f);
    EXPECT_TRUE(CoversTargetOnly(rect->GetWorldRect()));
}

}  // namespace
