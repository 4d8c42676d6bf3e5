#pragma once
// The tablet: a full-screen window with five tabs along the top, one page per tab and a close
// button. Page 0 is the inspection, 1 the symptom checklist, 2 the supplies shop, 3 the
// one-time upgrades and 4 a page whose tab never opens. Tabs unlock as the days pass; a few
// tutorial steps open the tablet on a given page.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/SceneSingleton.h"

namespace gw {

class Button;
class CanvasGroup;
class Survivor;
class TabButton;
class TabPage;

class UIManager final : public Component, public SceneSingleton<UIManager> {
    GW_COMPONENT(UIManager)
public:
    static constexpr int kTabCount = 5;

    // Scene settings.
    Ref<CanvasGroup> panel;
    Ref<Button> closeButton;
    /// Five tabs; a tab opens the page at its pageIndex.
    std::vector<Ref<TabButton>> tabs;
    /// Five pages, indexed by a tab's pageIndex.
    std::vector<Ref<TabPage>> pages;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

    /// Shows or hides the tablet; showing runs the tutorial hooks (day 1 step 4 opens the
    /// checklist, day 3 step 0 the shop, day 5 the upgrades when unlocked).
    void SetVisible(bool isActive);
    bool IsVisible() const;
    /// Deselects the selected tab and hides its page, then selects `tab` and shows its page.
    /// Nothing when `tab` is already selected; null only deselects.
    void SelectTab(TabButton* tab);
    TabButton* SelectedTab() const { return selectedTab_.Get(); }
    /// The tab at `index`, or null.
    TabButton* Tab(int index) const;
    /// The page at `index`, or null.
    TabPage* Page(int index) const;

    /// Tab `index` accepts clicks or not (on day 1 at step 5, unlocking tab 0 points at it).
    void SetTabInteractable(int index, bool interactable);
    /// Tabs 0, 2, 3 and 4 not interactable (a new game).
    void LockTabs();
    /// The tabs a loaded game has by its day: 0 after day 1, 2 after day 2, 3 after day 5.
    void UnlockTabsForDay(int day);

    /// The survivor the inspection page and then the checklist show (null: none).
    void SetSurvivor(Survivor* survivor);
    /// The multitool measured the survivor: both survivor pages redraw.
    void NotifyMeasured();
    /// The tutorial pointer points at the close button; its click closes the tablet.
    void PointAtClose();

private:
    Ref<TabButton> selectedTab_;
};

}  // namespace gw
