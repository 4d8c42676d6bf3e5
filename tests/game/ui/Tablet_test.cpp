// The tablet: tab selection, the tutorial hooks on opening, tab unlocking, the tab buttons.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/DayUnlocks.h"
#include "game/ui/TabButton.h"
#include "game/ui/TabPage.h"
#include "game/ui/TutorialPointer.h"
#include "game/ui/UIManager.h"
#include "tests/game/ui/UiFixture.h"

using namespace gw;

namespace {

/// A page that counts how often it is shown and hidden.
class CountingPage final : public TabPage {
public:
    // The base runs first so IsShown keeps its meaning, and then the call is counted even if the
    // state did not change. A needless second show therefore appears as shows == 2, which IsShown
    // alone could not reveal.
    void SetShown(bool isActive) override {
        TabPage::SetShown(isActive);
        (isActive ? shows : hides)++;
    }
    int shows = 0;
    int hides = 0;
};

// Runs the real tablet and tutorial pointer layouts on top of the managers UiFixture creates.
// Tests set the day and tutorial step through SetDay, drive the tablet by direct calls or
// finger-like clicks, and read the outcome back from its tabs and pages.
class TabletTest : public gw::testing::UiFixture {
protected:
    // The base comes first because it creates the audio, day and data managers. The tablet's
    // layout is loaded before its instance is fetched into ui.
    void SetUp() override {
        UiFixture::SetUp();
        Load("Tablet.json");
        Load("TutorialPointer.json");
        ui = UIManager::Instance();
        Frame();  // the tablet's first frame selects tab 0
    }
    // Gives -1 when no tab is selected, so a comparison with a page index fails readably instead
    // of dereferencing null.
    int Selected() const { return ui->SelectedTab() ? ui->SelectedTab()->PageIndex() : -1; }
    /// Replaces page 1 by a counting page on the same panel.
    CountingPage* CountPageOne() {
        TabPage* old = ui->Page(1);
        // The new page sits on the same object and drives the same panel, but the tablet reaches
        // it through pages[1]. Its counts start at zero, so swap it in before the selection under
        // test.
        auto* page = old->gameObject()->AddComponent<CountingPage>();
        page->panel = old->panel;
        ui->pages[1] = Ref<TabPage>(page);
        return page;
    }
    UIManager* ui = nullptr;
};

TEST_F(TabletTest, StartsOnTheInspectionPageWithTheFifthTabLocked) {
    EXPECT_EQ(Selected(), 0);
    EXPECT_TRUE(ui->Page(0)->IsShown());
    for (int i = 1; i < 5; ++i) EXPECT_FALSE(ui->Page(i)->IsShown()) << i;
    EXPECT_FALSE(ui->Tab(4)->Interactable());
    EXPECT_FALSE(ui->Tab(4)->button->interactable);
    // A page can be shown while the tablet itself is hidden: page 0 is already selected here,
    // before any opening.
    EXPECT_FALSE(ui->IsVisible());
}

TEST_F(TabletTest, ClickingATabShowsOnlyItsPageAndPlaysTheClick) {
    ui->SetVisible(true);
    ASSERT_TRUE(Click("UIManager/tabs/1"));
    EXPECT_EQ(Selected(), 1);
    EXPECT_TRUE(ui->Page(1)->IsShown());
    EXPECT_FALSE(ui->Page(0)->IsShown());
    EXPECT_TRUE(ui->Tab(1)->IsSelected());
    EXPECT_FALSE(ui->Tab(0)->IsSelected());
    EXPECT_EQ(audio->ActiveCountOf("ButtonClick"), 1);
    // The fifth tab never opens.
    EXPECT_FALSE(Click("UIManager/tabs/4"));
    EXPECT_EQ(Selected(), 1);
}

TEST_F(TabletTest, ReselectingTheSelectedTabLeavesItsPageAlone) {
    CountingPage* page = CountPageOne();
    ui->SelectTab(ui->Tab(1));
    ASSERT_EQ(page->shows, 1);
    // Selects tab 1 again by a direct call, then by opening the tablet and clicking. An
    // implementation that hid and reshowed the page would end with shows above 1 and hides above
    // 0.
    ui->SelectTab(ui->Tab(1));
    ui->SetVisible(true);
    ASSERT_TRUE(Click("UIManager/tabs/1"));
    EXPECT_EQ(page->shows, 1);
    EXPECT_EQ(page->hides, 0);
    EXPECT_TRUE(page->IsShown());
}

TEST_F(TabletTest, OpeningOnDayOneStepFourShowsTheChecklist) {
    // Starting from tab 0 makes the move to tab 1 attributable to the opening. The day and step
    // must be set before SetVisible, which is where the hook reads them.
    ui->SelectTab(ui->Tab(0));
    SetDay(1, 4);
    ui->SetVisible(true);
    EXPECT_TRUE(ui->IsVisible());
    EXPECT_EQ(Selected(), 1);
    EXPECT_TRUE(ui->Page(1)->IsShown());
    EXPECT_FALSE(ui->Page(0)->IsShown());
}

TEST_F(TabletTest, TutorialHooksOnOpening) {
    struct Case {
        int day, step;
        bool upgradesUnlocked;
        int expectSelected;
        int expectStep;
    };
    const Case cases[] = {
        {1, 3, false, 0, 3},  // no hook: the previous tab stays
        {3, 0, false, 2, 1},  // day 3 opens the shop and moves the tutorial on
        {3, 2, false, 0, 2},
        {5, 0, true, 3, 0},   // day 5 opens the upgrades when they are unlocked
        {5, 0, false, 0, 0},  // ... and keeps the previous tab when they are not
        {6, 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        // Hiding first makes the later SetVisible(true) a real opening, and tab 0 is the known
        // start. Without this reset the {3, 0} row would leave tab 2 selected, and the {3, 2} row,
        // which expects 0, would fail.
        ui->SetVisible(false);
        ui->SelectTab(ui->Tab(0));
        // Separates the two day 5 rows: with tab 3 unlocked the opening selects 3, with it locked
        // tab 0 stays.
        ui->SetTabInteractable(3, c.upgradesUnlocked);
        SetDay(c.day, c.step);
        ui->SetVisible(true);
        EXPECT_EQ(Selected(), c.expectSelected) << "day " << c.day << " step " << c.step;
        EXPECT_EQ(days->TutorialStep(), c.expectStep) << "day " << c.day;
    }
}

TEST_F(TabletTest, HidingRunsNoHook) {
    // Day 1 step 4 would select tab 1 on opening, so staying on tab 0 shows that hiding skips the
    // hook.
    SetDay(1, 4);
    ui->SetVisible(false);
    EXPECT_EQ(Selected(), 0);
}

TEST_F(TabletTest, CloseButtonHidesTheTablet) {
    ui->SetVisible(true);
    ASSERT_TRUE(Click("UIManager/closeButton"));
    EXPECT_FALSE(ui->IsVisible());
    EXPECT_EQ(audio->ActiveCountOf("ButtonClick"), 1);
}

TEST_F(TabletTest, TabsUnlockByDay) {
    struct Case {
        int day;
        bool tab0, tab2, tab3;
    };
    // The days sit on the thresholds: tab 0 opens from day 2, tab 2 from day 3 and tab 3 from day
    // 6. Day 5 checks that tab 3 is still locked, and day 12 that nothing locks again later.
    for (const Case& c : {Case{1, false, false, false}, Case{2, true, false, false}, Case{3, true, true, false},
                          Case{5, true, true, false}, Case{6, true, true, true}, Case{12, true, true, true}}) {
        // Locks again on each pass, so a tab opened for the previous day cannot make the next row
        // pass.
        ui->LockTabs();
        for (int i : {0, 2, 3, 4}) EXPECT_FALSE(ui->Tab(i)->Interactable()) << i;
        EXPECT_TRUE(ui->Tab(1)->Interactable());  // the checklist is never locked
        ui->UnlockTabsForDay(c.day);
        EXPECT_EQ(ui->Tab(0)->Interactable(), c.tab0) << "day " << c.day;
        EXPECT_EQ(ui->Tab(2)->Interactable(), c.tab2) << "day " << c.day;
        EXPECT_EQ(ui->Tab(3)->Interactable(), c.tab3) << "day " << c.day;
        EXPECT_FALSE(ui->Tab(4)->Interactable());
        // What a loaded game unlocks agrees with the tablet's own rule.
        const DayUnlocks u = DayUnlocks::ForDay(c.day);
        EXPECT_EQ(u.tabZero, c.tab0);
        EXPECT_EQ(u.tabTwo, c.tab2);
        EXPECT_EQ(u.tabThree, c.tab3);
    }
}

TEST_F(TabletTest, LockedTabsRefuseClicksAndGreyTheirLabel) {
    ui->SetVisible(true);
    ui->LockTabs();
    EXPECT_FALSE(Click("UIManager/tabs/2"));
    EXPECT_EQ(ui->Tab(2)->label->color, ui->Tab(2)->disabledColour);
    ui->SetTabInteractable(2, true);
    // Unlocking restores the enabled colour because the tab is not selected yet; the click below
    // replaces it with the selected colour.
    EXPECT_EQ(ui->Tab(2)->label->color, ui->Tab(2)->enabledColour);
    ASSERT_TRUE(Click("UIManager/tabs/2"));
    EXPECT_EQ(ui->Tab(2)->label->color, ui->Tab(2)->selectedColour);
}

TEST_F(TabletTest, UnlockingInspectionOnDayOneStepFivePointsAtIt) {
    ui->SetVisible(true);
    // Leaves tab 0 first, so its selection at the end can only come from pressing the pointer.
    ui->SelectTab(ui->Tab(1));
    ui->LockTabs();
    SetDay(1, 5);
    TutorialPointer* pointer = TutorialPointer::Instance();
    ui->SetTabInteractable(0, true);
    EXPECT_FALSE(pointer->IsShown());  // a tenth of a second later
    Run(0.15f);
    ASSERT_TRUE(pointer->IsShown());
    // Only the pointer can be pressed now.
    EXPECT_FALSE(Click("UIManager/tabs/0"));
    ASSERT_TRUE(Click("TutorialPointer/pointerButton"));
    EXPECT_FALSE(pointer->IsShown());
    EXPECT_EQ(Selected(), 0);
}

TEST_F(TabletTest, UnlockingOnOtherStepsPointsNowhere) {
    // Each pair matches half of the condition: (1, 4) has the right day, (2, 5) the right step.
    // The 0.3 s run outlasts the tenth of a second the pointer waits before it appears.
    SetDay(1, 4);
    ui->SetTabInteractable(0, true);
    SetDay(2, 5);
    ui->SetTabInteractable(0, true);
    Run(0.3f);
    EXPECT_FALSE(TutorialPointer::Instance()->IsShown());
}

TEST_F(TabletTest, PointAtCloseClosesTheTablet) {
    ui->SetVisible(true);
    // This pointer can be pressed at once, without running frames. Pressing it has the close
    // button's effect, with one click sound rather than two.
    ui->PointAtClose();
    ASSERT_TRUE(Click("TutorialPointer/pointerButton"));
    EXPECT_FALSE(ui->IsVisible());
    EXPECT_EQ(audio->ActiveCountOf("ButtonClick"), 1);
}

TEST(TabButtonTest, WithoutALabelOnlyTheHighlightAndFlagChange) {
    // No fixture runs here, so the test makes its own Engine before building the tab by hand. The
    // label stays unset, and selecting, locking and deselecting must all cope with that.
    Engine engine;
    GameObject* go = ui::CreateWidget("tab");
    go->AddComponent<Image>();
    auto* button = go->AddComponent<Button>();
    GameObject* highlight = ui::CreateWidget("highlight", go->transform());
    highlight->SetActive(false);
    auto* tab = go->AddComponent<TabButton>();
    tab->button = Ref<Button>(button);
    tab->highlight = Ref<GameObject>(highlight);
    tab->Select();
    EXPECT_TRUE(tab->IsSelected());
    tab->SetInteractable(false);
    EXPECT_FALSE(button->interactable);
    EXPECT_FALSE(tab->Interactable());
    tab->Deselect();
    EXPECT_FALSE(tab->IsSelected());
    int clicks = 0;
    // Adding a listener also makes the tab interactable again: it was locked above and nothing
    // else unlocks it before the press.
    tab->AddClickListener([&] { ++clicks; });
    EXPECT_TRUE(tab->Interactable());
    button->Press();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
