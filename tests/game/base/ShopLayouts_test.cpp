// The shop pages inside the real tablet, and the building window, at a 16:9 and a wide
// phone screen: every control a finger can reach, big enough to hit, and inside its page.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/base/Building.h"
#include "game/base/BuildingWindow.h"
#include "game/base/SuppliesPage.h"
#include "game/base/UpgradesPage.h"
#include "game/ui/UIManager.h"
#include "tests/game/ui/UiFixture.h"

using namespace gw;

namespace {

// Loads the base, the tablet and the building window, puts both shop pages under the tablet's own
// pages node, and then checks each layout at two screen sizes. A test sets the size, opens one
// view, runs a frame so the layout catches up, and hands the view's root to CheckButtons with the
// rectangle the buttons must stay in. That rectangle is the pages node's for the shop pages and
// the whole screen for the building window. The screen size is set through static calls, so
// TearDown puts the default back for the tests that follow.
class ShopLayoutsTest : public gw::testing::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        ASSERT_NE(Instantiate("prefabs/BuildingsBase.json"), nullptr);
        ASSERT_NE(Load("Tablet.json"), nullptr);
        ASSERT_NE(Load("BuildingWindow.json"), nullptr);
        Transform* pages =
            SceneManager::Find("UIManager")->transform()->Find("panel/device/screen/pages");
        ASSERT_NE(pages, nullptr);
        supplies = Instantiate("ui/SuppliesPage.json", pages)->GetComponent<SuppliesPage>();
        upgrades = Instantiate("ui/UpgradesPage.json", pages)->GetComponent<UpgradesPage>();
        pageRect = pages->gameObject()->GetComponent<RectTransform>();
        Frame();
        UIManager::Instance()->SetVisible(true);
    }
    void TearDown() override {
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
        UiFixture::TearDown();
    }

    /// Every button under `root` that is active: reachable, at least 89 px tall at 1080 p,
    /// and inside `bounds`.
    void CheckButtons(GameObject* root, const ui::Rect& bounds, int w, int h) {
        std::vector<Button*> buttons;
        root->GetComponentsInChildren(buttons, false);
        // Without this an empty view, or one that was never opened, would run no loop pass and
        // count as a success.
        ASSERT_FALSE(buttons.empty());
        for (Button* b : buttons) {
            const std::string name = b->gameObject()->transform()->Path();
            const ui::ClickResult reach = ui::CheckReach(b->gameObject());
            EXPECT_TRUE(reach.ok()) << name << " at " << w << "x" << h << ": " << reach.message;
            const ui::Rect r = b->GetComponent<RectTransform>()->GetWorldRect();
            // The height is scaled to a screen 1080 px high before it is compared: at 1280x720 a
            // 60 px button gives 60 * 1080 / 720 = 90 and passes, a 59 px one gives 88.5 and
            // fails.
            EXPECT_GE(r.height * 1080.f / static_cast<float>(h), 89.f) << name;
            // Half a pixel of slack on each side keeps rounding in the layout from failing a
            // button that sits flush with the edge.
            EXPECT_GE(r.xMin(), bounds.xMin() - 0.5f) << name << " at " << w << "x" << h;
            EXPECT_LE(r.xMax(), bounds.xMax() + 0.5f) << name << " at " << w << "x" << h;
            EXPECT_GE(r.yMin(), bounds.yMin() - 0.5f) << name << " at " << w << "x" << h;
            EXPECT_LE(r.yMax(), bounds.yMax() + 0.5f) << name << " at " << w << "x" << h;
        }
    }

    SuppliesPage* supplies = nullptr;
    UpgradesPage* upgrades = nullptr;
    RectTransform* pageRect = nullptr;
};

TEST_F(ShopLayoutsTest, EveryShopControlIsReachableInsideItsPageAtBothShapes) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
        Screen::SetSize(w, h);
        Frame();
        // Read again for each size, after the frame, because the rectangle follows the screen.
        const ui::Rect bounds = pageRect->GetWorldRect();
        supplies->SetShown(true);
        supplies->ShowOrderView(false);
        Frame();
        CheckButtons(supplies->figuresView->gameObject(), bounds, w, h);
        supplies->ShowOrderView(true);
        Frame();
        CheckButtons(supplies->orderView->gameObject(), bounds, w, h);
        supplies->SetShown(false);

        upgrades->SetShown(true);
        // Opened by hand, with no offer selected, so that the buttons in the panel are active and
        // get checked too.
        upgrades->detailPanel->SetShown(true);
        Frame();
        CheckButtons(upgrades->gameObject(), bounds, w, h);
        upgrades->SetShown(false);
    }
}

TEST_F(ShopLayoutsTest, TheBuildingWindowCoversTheTabletWithEveryButtonReachable) {
    BuildingWindow* window = BuildingWindow::Existing();
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
        Screen::SetSize(w, h);
        window->SetVisible(true);
        window->ShowBuilding(SceneManager::Find("StorageA0")->GetComponent<Building>());
        Frame();
        const ui::Rect screen(0, 0, static_cast<float>(w), static_cast<float>(h));
        CheckButtons(window->gameObject(), screen, w, h);
        // The tablet's own controls are out of reach while the window is open.
        EXPECT_FALSE(ui::CheckReach(UIManager::Instance()->closeButton->gameObject()).ok());
        window->SetVisible(false);
    }
}

}  // namespace
