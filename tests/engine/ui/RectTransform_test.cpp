/*
 * Checks how a widget's anchors, pivot, position and size turn into a rectangle in screen pixels,
 * and how screen points turn back into layout units. The tests set fields on a RectTransform and
 * read the result straight away, without stepping a frame, so the getters must reflect the latest
 * values. Layout space has y pointing up from the bottom-left, while screen rects have y pointing
 * down from the top-left, so most expected values include that flip. The fixture's canvas starts
 * at 1920 x 1080 with one unit per pixel, and later tests resize the screen to bring in a scale.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

using namespace gw;
using gw::testing::UiTest;

namespace {

// The label is printed on failure because the reported line is in this helper, not in the caller's
// table row.
void ExpectRect(const ui::Rect& r, const ui::Rect& want, const std::string& label) {
    EXPECT_NEAR(r.x, want.x, 0.01f) << label;
    EXPECT_NEAR(r.y, want.y, 0.01f) << label;
    EXPECT_NEAR(r.width, want.width, 0.01f) << label;
    EXPECT_NEAR(r.height, want.height, 0.01f) << label;
}

// Anchors and pivot are fractions, of the parent and of the widget itself. The size is the anchor
// span plus sizeDelta, so a negative delta leaves margins: 1920 - 40 = 1880 wide.
struct PlacementCase {
    const char* label;
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
    ui::Rect screen;  // expected, pixels from the top-left
};

}  // namespace

// In the bottom strip row the anchors span the full width and no height, giving 1920 + 0 by 0 +
// 60. Its pivot is on the bottom edge, 30 up, so the top edge is 90 up and the screen y is 1080 -
// 90 = 990.
TEST_F(UiTest, AnchorsPivotPositionAndSizeResolveToScreenPixels) {
    const PlacementCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {910, 490, 100, 100}},
        {"bottom-left, y up", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 1010, 100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10, 1880, 1060}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}, {1710, 10, 200, 100}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 60}, {0, 990, 1920, 60}},
    };
    for (const auto& c : cases) {
        GameObject* go = ui::CreateWidget(c.label, canvas->transform());
        auto* rt = go->GetComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.position;
        rt->sizeDelta = c.sizeDelta;
        ExpectRect(rt->GetWorldRect(), c.screen, c.label);
    }
}

TEST_F(UiTest, ChildrenResolveInsideTheirParentsRectAndScale) {
    GameObject* parent = Widget("parent", 100, 100, 400, 300);
    GameObject* child = ui::CreateWidget("child", parent->transform());
    auto* rt = child->GetComponent<RectTransform>();
    // Both anchors sit at half height, so the height is sizeDelta alone. The child is centred on y
    // = 100 + 150 = 250 and its top is 250 - 25 = 225.
    rt->anchorMin = Vector2(0, 0.5f);
    rt->anchorMax = Vector2(1, 0.5f);
    rt->sizeDelta = Vector2(0, 50);
    ExpectRect(rt->GetWorldRect(), {100, 225, 400, 50}, "stretched across the parent");
    EXPECT_NEAR(rt->rect().width, 400, 0.01f);

    // Scaling the parent about its pivot (its top-left) scales the child with it.
    parent->transform()->SetLocalScale(Vector3(2, 2, 1));
    // Distances from the parent's top-left double: y = 100 + (225 - 100) * 2 = 350.
    ExpectRect(rt->GetWorldRect(), {100, 350, 800, 100}, "parent scaled by 2");

    // A quarter turn swaps the bounding box's sides.
    parent->transform()->SetLocalScale(Vector3(1));
    // With the anchors at one point, sizeDelta is the whole size. The child turns about its
    // centre, which stays at (100 + 200, 100 + 150).
    rt->anchorMin = rt->anchorMax = Vector2(0.5f);
    rt->sizeDelta = Vector2(200, 100);
    child->transform()->SetLocalEulerAngles(Vector3(0, 0, 90));
    ui::Rect turned = rt->GetWorldRect();
    EXPECT_NEAR(turned.width, 100, 0.01f);
    EXPECT_NEAR(turned.height, 200, 0.01f);
    EXPECT_NEAR(turned.center().x, 300, 0.01f);
    EXPECT_NEAR(turned.center().y, 250, 0.01f);
}

TEST_F(UiTest, CanvasScalesTheReferenceLayoutToOtherScreens) {
    GameObject* full = ui::CreateWidget("full", canvas->transform());
    full->GetComponent<RectTransform>()->Stretch();
    GameObject* box = ui::CreateWidget("box", canvas->transform());
    box->GetComponent<RectTransform>()->sizeDelta = Vector2(300, 150);

    Screen::SetSize(1280, 720);  // same shape: everything two thirds as large
    EXPECT_NEAR(canvas->scaleFactor(), 2.f / 3.f, 1e-5f);
    ExpectRect(full->GetComponent<RectTransform>()->GetWorldRect(), {0, 0, 1280, 720}, "720p full");
    ExpectRect(box->GetComponent<RectTransform>()->GetWorldRect(), {540, 310, 200, 100}, "720p box");

    // A wide phone: the blend of width and height keeps a stretched panel on the whole screen.
    Screen::SetSize(2400, 1080);
    // The default blend is the geometric mean of the two ratios: sqrt(1.25 * 1), about 1.118.
    float expected = std::sqrt(2400.f / 1920.f);
    EXPECT_NEAR(canvas->scaleFactor(), expected, 1e-4f);
    ExpectRect(full->GetComponent<RectTransform>()->GetWorldRect(), {0, 0, 2400, 1080}, "phone full");
    EXPECT_NEAR(box->GetComponent<RectTransform>()->GetWorldRect().width, 300 * expected, 0.01f);

    canvas->matchWidthOrHeight = 1.f;  // match height: 1080 high is scale 1
    EXPECT_NEAR(canvas->scaleFactor(), 1.f, 1e-5f);
}

TEST_F(UiTest, ScreenPositionsAndDragDeltasConvertBackToLayoutSpace) {
    Screen::SetSize(1280, 720);
    GameObject* go = ui::CreateWidget("w", canvas->transform());
    auto* rt = go->GetComponent<RectTransform>();
    rt->SetScreenPosition(Vector2(300, 400));
    EXPECT_NEAR(rt->screenPosition().x, 300, 0.01f);
    EXPECT_NEAR(rt->screenPosition().y, 400, 0.01f);

    // Dragging 10 px right and 10 px down moves the anchored position by 15 units right, 15 down.
    Vector2 d = rt->ScreenDeltaToParent(Vector2(10, 10));
    EXPECT_NEAR(d.x, 15, 1e-4f);
    EXPECT_NEAR(d.y, -15, 1e-4f);

    Vector2 local;
    ASSERT_TRUE(rt->ScreenToLocal(rt->screenPosition(), local));
    // The widget's own screen position maps to its local origin, hence a length of zero.
    EXPECT_NEAR(glm::length(local), 0, 1e-3f);
    EXPECT_TRUE(rt->ContainsScreenPoint(Vector2(300, 400)));
    EXPECT_FALSE(rt->ContainsScreenPoint(Vector2(300, 500)));
}
