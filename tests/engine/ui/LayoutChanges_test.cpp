// Layouts are arranged again when anything they are made from changes, with nothing made,
// destroyed, shown or hidden in between: game code sets sizes, spacings and preferred sizes
// between frames, and a layout left as it was would keep its children in their old places.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/WidgetTree.h"

using namespace gw;

namespace {

// A panel on the canvas holding a column (stretched over the panel, children across its
// width, each as tall as it prefers), and a grid of cells over the canvas's right half.
struct Layouts {
    GameObject* panel = nullptr;
    VerticalLayoutGroup* column = nullptr;
    GridLayoutGroup* grid = nullptr;
    std::vector<GameObject*> rows, cells;
};

struct Change {
    const char* name;
    std::function<void(Layouts&)> apply;
    // Whether the children end up elsewhere than before the change.
    bool moves = true;
};

void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

RectTransform* Rect(GameObject* go) {
    return go->GetComponent<RectTransform>();
}

struct LayoutChangeTest : gw::testing::UiTest, ::testing::WithParamInterface<Change> {
    Layouts s;

    void SetUp() override {
        UiTest::SetUp();
        s.panel = Widget("panel", 100, 100, 800, 600);
        GameObject* column = ui::CreateWidget("column", s.panel->transform());
        Rect(column)->Stretch();
        s.column = column->AddComponent<VerticalLayoutGroup>();
        s.column->childControlWidth = s.column->childControlHeight = true;
        s.column->childForceExpandWidth = true;
        s.column->spacing = 10;
        for (int i = 0; i < 3; ++i) {
            GameObject* row = ui::CreateWidget("row", column->transform());
            row->AddComponent<LayoutElement>()->preferredHeight = 50;
            s.rows.push_back(row);
        }
        // Over the canvas's right half: as many columns as fit its width.
        GameObject* grid = ui::CreateWidget("grid", canvas->transform());
        Rect(grid)->Stretch();
        Rect(grid)->anchorMin = Vector2(0.5f, 0.f);
        s.grid = grid->AddComponent<GridLayoutGroup>();
        s.grid->cellSize = {100, 100};
        for (int i = 0; i < 12; ++i) s.cells.push_back(ui::CreateWidget("cell", grid->transform()));
    }

    std::vector<ui::Rect> Placed() const {
        std::vector<ui::Rect> out;
        for (const auto* list : {&s.rows, &s.cells})
            for (GameObject* go : *list) out.push_back(Rect(go)->GetWorldRect());
        return out;
    }
};

void ExpectSame(const std::vector<ui::Rect>& a, const std::vector<ui::Rect>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_FLOAT_EQ(a[i].x, b[i].x) << "widget " << i;
        EXPECT_FLOAT_EQ(a[i].y, b[i].y) << "widget " << i;
        EXPECT_FLOAT_EQ(a[i].width, b[i].width) << "widget " << i;
        EXPECT_FLOAT_EQ(a[i].height, b[i].height) << "widget " << i;
    }
}

TEST_P(LayoutChangeTest, TheLayoutFollowsAChangeWithNothingMadeOrHidden) {
    Frame();
    const std::vector<ui::Rect> before = Placed();
    ui::RebuildLayouts();
    ExpectSame(Placed(), before);  // nothing changed: every child stays

    GetParam().apply(s);
    ui::RebuildLayouts();
    const std::vector<ui::Rect> after = Placed();
    // Arranging every group by hand from the same state must change nothing more.
    s.column->Rebuild();
    s.grid->Rebuild();
    ExpectSame(Placed(), after);
    bool moved = false;
    for (std::size_t i = 0; i < before.size(); ++i)
        moved =
            moved || !(before[i].x == after[i].x && before[i].y == after[i].y &&
                       before[i].width == after[i].width && before[i].height == after[i].height);
    EXPECT_EQ(moved, GetParam().moves);

    // And through the game's frame: the change is kept, nothing drifts.
    Frame();
    ExpectSame(Placed(), after);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LayoutChangeTest,
    ::testing::Values(
        Change{"PreferredHeight",
               [](Layouts& s) { s.rows[0]->GetComponent<LayoutElement>()->preferredHeight = 120; }},
        Change{"IgnoredByTheLayout",
               [](Layouts& s) { s.rows[0]->GetComponent<LayoutElement>()->ignoreLayout = true; }},
        Change{"Spacing", [](Layouts& s) { s.column->spacing = 30; }},
        Change{"Padding", [](Layouts& s) { s.column->padding.top = 40; }},
        Change{"Alignment", [](Layouts& s) { s.column->childAlignment = TextAnchor::LowerCenter; }},
        Change{"ExpandsHeight", [](Layouts& s) { s.column->childForceExpandHeight = true; }},
        Change{"ParentResized", [](Layouts& s) { Rect(s.panel)->sizeDelta = Vector2(500, 600); }},
        Change{"ChildMovedByHand",
               // The layout puts it back where it belongs.
               [](Layouts& s) { Rect(s.rows[1])->anchoredPosition = Vector2(300, -300); }, false},
        Change{"GridCells",
               [](Layouts& s) {
                   s.grid->cellSize = {150, 80};
               }},
        Change{"GridColumns",
               [](Layouts& s) {
                   s.grid->constraint = GridConstraint::FixedColumnCount;
                   s.grid->constraintCount = 2;
               }},
        Change{"ScreenResized", [](Layouts&) { gw::Screen::SetSize(1280, 1080); }},
        Change{"InterfaceScaled", [](Layouts&) { gw::Screen::SetInterfaceScale(0.75f); }}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

}  // namespace
