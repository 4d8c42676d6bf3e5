// After a widget changes between two asks, the widget list handed out is the one a walk of
// the whole interface gives: every widget's place, corners, alpha and hit flags, those of
// the changed one's children too, in the same order. (A change below an unchanged parent is
// walked again from there alone; a walk of the whole is forced here by a hierarchy change.)
#include <functional>
#include <ostream>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/WidgetTree.h"
#include "tests/engine/ui/UiFixture.h"

using namespace gw;

namespace {

// Two windows on the screen's canvas, each a panel with a row of buttons, the second faded
// by its group; a label in the first window's title.
struct Tree {
    GameObject* first = nullptr;
    GameObject* second = nullptr;
    GameObject* title = nullptr;
    CanvasGroup* secondGroup = nullptr;
    std::vector<Button*> buttons;
};

struct Change {
    const char* name;
    std::function<void(Tree&)> apply;
};

void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

RectTransform* Rect(GameObject* go) {
    return go->GetComponent<RectTransform>();
}

struct WidgetPatchTest : gw::testing::UiTest, ::testing::WithParamInterface<Change> {
    Tree t;

    void SetUp() override {
        UiTest::SetUp();
        t.first = Widget("first", 100, 100, 700, 400);
        t.first->AddComponent<Image>();
        t.title = Widget("title", t.first->transform(), 20, 20, 300, 60);
        t.title->AddComponent<Image>();
        t.second = Widget("second", 900, 100, 700, 400);
        t.second->AddComponent<Image>();
        t.secondGroup = t.second->AddComponent<CanvasGroup>();
        t.secondGroup->alpha = 0.5f;
        for (GameObject* window : {t.first, t.second})
            for (int i = 0; i < 3; ++i)
                t.buttons.push_back(
                    MakeButton("button", window->transform(), 20.f + 220.f * i, 300));
    }
};

void ExpectSame(const std::vector<ui::WidgetView>& a, const std::vector<ui::WidgetView>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        const ui::WidgetView &x = a[i], &y = b[i];
        EXPECT_EQ(x.object, y.object) << i;
        EXPECT_EQ(x.graphic, y.graphic) << i;
        EXPECT_TRUE(x.localToScreen == y.localToScreen) << i;
        EXPECT_TRUE(x.localRect == y.localRect) << i;
        EXPECT_TRUE(x.screenRect == y.screenRect) << i;
        for (int c = 0; c < 4; ++c) EXPECT_TRUE(x.corners[c] == y.corners[c]) << i;
        EXPECT_EQ(x.pixelScale, y.pixelScale) << i;
        EXPECT_EQ(x.alpha, y.alpha) << i;
        EXPECT_EQ(x.groupsInteractable, y.groupsInteractable) << i;
        EXPECT_EQ(x.groupsBlockRaycasts, y.groupsBlockRaycasts) << i;
        EXPECT_EQ(x.raycastTarget, y.raycastTarget) << i;
        EXPECT_EQ(x.depth, y.depth) << i;
    }
}

TEST_P(WidgetPatchTest, TheListIsTheWholeWalksAfterAChange) {
    Frame();
    std::vector<ui::WidgetView> before, patched, whole;
    ui::CollectWidgets(before);
    GetParam().apply(t);
    ui::CollectWidgets(patched);
    TouchHierarchy();
    ui::CollectWidgets(whole);
    ExpectSame(patched, whole);
    // Asked again with nothing changed, and through the game's frame.
    ui::CollectWidgets(patched);
    ExpectSame(patched, whole);
    Frame();
    ui::CollectWidgets(patched);
    ExpectSame(patched, whole);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, WidgetPatchTest,
    ::testing::Values(
        Change{"WindowMoved", [](Tree& t) { Rect(t.first)->anchoredPosition = Vector2(150, -60); }},
        Change{"WindowResized", [](Tree& t) { Rect(t.first)->sizeDelta = Vector2(500, 300); }},
        Change{"WindowTurned",
               [](Tree& t) {
                   t.first->transform()->SetLocalRotation(math::Euler({0, 0, 15.f}));
               }},
        Change{"WindowScaled",
               [](Tree& t) { t.second->transform()->SetLocalScale(Vector3(1.25f)); }},
        Change{
            "ChildMoved",
            [](Tree& t) { Rect(t.buttons[1]->gameObject())->anchoredPosition = Vector2(0, -10); }},
        Change{"TwoPlacesAtOnce",
               [](Tree& t) {
                   Rect(t.title)->sizeDelta = Vector2(100, 20);
                   Rect(t.buttons[4]->gameObject())->pivot = Vector2(0.5f, 0.5f);
               }},
        Change{"FadedFurther", [](Tree& t) { t.secondGroup->alpha = 0.25f; }},
        Change{"FadedOut", [](Tree& t) { t.secondGroup->alpha = 0.f; }},
        Change{"LetsInputThrough", [](Tree& t) { t.secondGroup->blocksRaycasts = false; }},
        Change{"NotATarget",
               [](Tree& t) { t.title->GetComponent<Graphic>()->raycastTarget = false; }},
        Change{"ScreenResized", [](Tree&) { gw::Screen::SetSize(1280, 720); }}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

}  // namespace
