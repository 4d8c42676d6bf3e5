/*
 * Checks where layout groups put their children, in world coordinates with y growing downwards.
 * Each test makes a group of equal children, sets its properties and reads positions through At,
 * which rebuilds the layouts first. Properties can therefore be changed between two expectations,
 * and the next one sees the new arrangement.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/WidgetTree.h"

using namespace gw;
using gw::testing::UiTest;

namespace {

struct LayoutTest : UiTest {
    GameObject* group = nullptr;
    std::vector<GameObject*> children;

    /// A 1000 x 400 group at (100, 100) with `n` children of the given size.
    template <class G>
    G* Make(int n, Vector2 childSize) {
        group = Widget("group", 100, 100, 1000, 400);
        G* g = group->AddComponent<G>();
        for (int i = 0; i < n; ++i) {
            GameObject* c = ui::CreateWidget("item", group->transform());
            c->GetComponent<RectTransform>()->sizeDelta = childSize;
            children.push_back(c);
        }
        return g;
    }
    // The index follows creation order and still counts children that are inactive or ignored by
    // the layout.
    ui::Rect At(int i) {
        ui::RebuildLayouts();
        return children[static_cast<std::size_t>(i)]->GetComponent<RectTransform>()->GetWorldRect();
    }
};

void Expect(const ui::Rect& r, float x, float y, float w, float h, const char* label) {
    EXPECT_NEAR(r.x, x, 0.01f) << label;
    EXPECT_NEAR(r.y, y, 0.01f) << label;
    EXPECT_NEAR(r.width, w, 0.01f) << label;
    EXPECT_NEAR(r.height, h, 0.01f) << label;
}

}  // namespace

// Padding moves the origin to (110, 120). The third child follows the first directly, at 110 + 100
// + 5 = 215, because the two children without a place add neither width nor spacing.
TEST_F(LayoutTest, HorizontalGroupPlacesActiveChildrenWithPaddingAndSpacing) {
    auto* g = Make<HorizontalLayoutGroup>(4, {100, 50});
    g->padding = {10, 0, 20, 0};
    g->spacing = 5;
    children[1]->SetActive(false);
    children[3]->AddComponent<LayoutElement>()->ignoreLayout = true;
    Expect(At(0), 110, 120, 100, 50, "first");
    Expect(At(2), 215, 120, 100, 50, "inactive and ignored children leave no gap");

    g->childAlignment = TextAnchor::MiddleCenter;  // block of 205 in 990 x 380
    Expect(At(0), 110 + (990 - 205) / 2.f, 120 + (380 - 50) / 2.f, 100, 50, "centred");
}

// The children's own 100 x 50 size is not used once the group controls it. The first gets 60 + 300
// = 360, so the second starts at 100 + 360 + 20 = 480 and the third at 800, ending exactly at the
// group's right edge of 1100.
TEST_F(LayoutTest, ControlledSizesShareTheSpaceOrFillTheGroup) {
    auto* g = Make<HorizontalLayoutGroup>(3, {100, 50});
    g->spacing = 20;
    g->childControlWidth = g->childControlHeight = true;
    g->childForceExpandWidth = g->childForceExpandHeight = true;
    children[0]->AddComponent<LayoutElement>()->preferredWidth = 60;
    // Free: 1000 - 60 - 2 * 20 = 900, so 300 each on top of the preferred widths.
    Expect(At(0), 100, 100, 360, 400, "preferred plus share");
    Expect(At(1), 480, 100, 300, 400, "share");
    Expect(At(2), 800, 100, 300, 400, "share");
    // Sizes written by one rebuild must not feed into the next as preferred sizes, or the widths
    // would creep.
    Expect(At(2), 800, 100, 300, 400, "rebuilding again changes nothing");
}

// Sizes are left to the children here. Right alignment gives x = 1100 - 200 = 900, and the third
// child sits two steps of 40 + 10 below the top.
TEST_F(LayoutTest, VerticalGroupStacksTopDown) {
    auto* g = Make<VerticalLayoutGroup>(3, {200, 40});
    g->spacing = 10;
    g->childAlignment = TextAnchor::UpperRight;
    Expect(At(0), 900, 100, 200, 40, "top");
    Expect(At(2), 900, 200, 200, 40, "third");
}

TEST_F(LayoutTest, GridFillsRowsFromItsStartCorner) {
    auto* g = Make<GridLayoutGroup>(5, {10, 10});
    // The cell size replaces the children's own 10 x 10. One step is 320 across and 110 down, so
    // the third cell starts at 100 + 2 * 320 = 740.
    g->cellSize = {300, 100};
    g->spacing = {20, 10};
    // Flexible: (1000 + 20) / 320 = 3 columns.
    Expect(At(2), 740, 100, 300, 100, "end of the first row");
    Expect(At(3), 100, 210, 300, 100, "second row");
    g->constraint = GridConstraint::FixedColumnCount;
    g->constraintCount = 2;
    // The corner reverses the filling order but does not push the block to the group's right edge:
    // with two columns, the first cell is at 100 + 320 = 420.
    g->startCorner = GridCorner::UpperRight;
    Expect(At(0), 420, 100, 300, 100, "right column first");
    Expect(At(1), 100, 100, 300, 100, "then left");
    Expect(At(4), 420, 320, 300, 100, "third row");
    // With a vertical axis and two rows, cells run down before moving across, so the second lies
    // below the first and the third opens a new column.
    g->startAxis = GridAxis::Vertical;
    g->constraint = GridConstraint::FixedRowCount;
    g->constraintCount = 2;
    g->startCorner = GridCorner::UpperLeft;
    Expect(At(1), 100, 210, 300, 100, "down the first column");
    Expect(At(2), 420, 100, 300, 100, "then the next column");
}
