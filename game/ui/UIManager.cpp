/*
 * Drives a window of tabs and pages. Clicks wired up in Awake end in SelectTab or SetVisible, and
 * selectedTab_ is the shared state that tells SelectTab which page to hide before it shows the
 * next. Opening the window also consults DayProgress, which may switch to another tab. Tutorial
 * callbacks hold a Ref to the manager and look it up again when they run.
 */
#include "game/ui/UIManager.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/AudioManager.h"
#include "game/core/GameUtils.h"
#include "game/ui/DayProgress.h"
#include "game/ui/TabButton.h"
#include "game/ui/TabPage.h"
#include "game/ui/TutorialPointer.h"

namespace gw {

namespace {

void PlayClick() {
    if (auto* audio = AudioManager::Instance()) audio->Play("ButtonClick");
}

constexpr float kPointerDelay = 0.1f;
constexpr float kPointerSize = 100.f;

}  // namespace

void UIManager::Visit(FieldVisitor& v) {
    GW_FIELD(v, panel);
    GW_FIELD(v, closeButton);
    GW_FIELD(v, tabs);
    GW_FIELD(v, pages);
}

void UIManager::Awake() {
    for (const Ref<TabButton>& ref : tabs) {
        TabButton* tab = ref.Get();
        if (!tab) continue;
        // The listener keeps its own Ref instead of the raw pointer. If Get gives null at click
        // time, SelectTab just clears the selection.
        Ref<TabButton> handle(tab);
        tab->AddClickListener([this, handle] {
            PlayClick();
            SelectTab(handle.Get());
        });
    }
    if (Button* close = closeButton.Get())
        close->onClick.AddListener(this, [this] {
            PlayClick();
            SetVisible(false);
        });
}

void UIManager::Start() {
    SelectTab(Tab(0));
    SetSurvivor(nullptr);
    SetTabInteractable(4, false);
}

TabButton* UIManager::Tab(int index) const {
    if (index < 0 || index >= static_cast<int>(tabs.size())) return nullptr;
    return tabs[static_cast<std::size_t>(index)].Get();
}

TabPage* UIManager::Page(int index) const {
    if (index < 0 || index >= static_cast<int>(pages.size())) return nullptr;
    return pages[static_cast<std::size_t>(index)].Get();
}

bool UIManager::IsVisible() const {
    const CanvasGroup* group = panel.Get();
    return group && group->IsShown();
}

void UIManager::SetVisible(bool isActive) {
    if (CanvasGroup* group = panel.Get()) group->SetShown(isActive);
    if (!isActive) return;
    DayProgress* days = SceneSingleton<DayProgress>::Instance();
    if (!days) return;
    const int day = days->Day();
    // This hook leaves the step alone, so each opening on day 1 at step 4 selects tab 1 again. The
    // day 3 hook moves the step to 1, so the next opening at that step keeps the current tab.
    if (day == 1 && days->TutorialStep() == 4) SelectTab(Tab(1));
    if (day == 3 && days->TutorialStep() == 0) {
        days->SetTutorialStep(1);
        SelectTab(Tab(2));
    }
    // SelectTab does not test Interactable itself, so a locked tab has to be ruled out here.
    if (day == 5)
        if (TabButton* upgrades = Tab(3); upgrades && upgrades->Interactable()) SelectTab(upgrades);
}

void UIManager::SelectTab(TabButton* tab) {
    TabButton* current = selectedTab_.Get();
    if (tab == current && current) return;
    if (current) {
        current->Deselect();
        // The page comes from the tab's PageIndex, not from its place in `tabs`; an index out of
        // range gives null and hides nothing.
        if (TabPage* page = Page(current->PageIndex())) page->SetShown(false);
    }
    // Stored before the null check, so SelectTab(nullptr) also clears the selection.
    selectedTab_ = Ref<TabButton>(tab);
    if (!tab) return;
    tab->Select();
    if (TabPage* page = Page(tab->PageIndex())) page->SetShown(true);
}

void UIManager::SetTabInteractable(int index, bool interactable) {
    TabButton* tab = Tab(index);
    if (!tab) return;
    tab->SetInteractable(interactable);
    if (index != 0 || !interactable) return;
    const DayProgress* days = SceneSingleton<DayProgress>::Instance();
    if (!days || days->Day() != 1 || days->TutorialStep() != 5) return;
    Ref<UIManager> self(this);
    // The manager and its first tab are looked up again when the delay ends, since either may be
    // gone by then. The day and step are not tested a second time.
    GameUtils::Delay(kPointerDelay, [self] {
        UIManager* ui = self.Get();
        TabButton* first = ui ? ui->Tab(0) : nullptr;
        if (!first) return;
        Ref<TabButton> target(first);
        auto* rect = first->GetComponent<RectTransform>();
        if (auto* pointer = TutorialPointer::Instance())
            pointer->PointAt(
                [self, target] {
                    if (UIManager* m = self.Get()) m->SelectTab(target.Get());
                },
                rect, kPointerSize);
    });
}

void UIManager::LockTabs() {
    // Tab 1 is left out and keeps its state.
    for (int index : {0, 2, 3, 4}) SetTabInteractable(index, false);
}

void UIManager::UnlockTabsForDay(int day) {
    // The limits add up: day 4 unlocks tabs 0 and 2 but not 3. Nothing is locked again here.
    if (day > 1) SetTabInteractable(0, true);
    if (day > 2) SetTabInteractable(2, true);
    if (day > 5) SetTabInteractable(3, true);
}

void UIManager::SetSurvivor(Survivor* survivor) {
    // Pages are taken by position, whichever tab is selected, so a hidden page is updated too.
    if (TabPage* page = Page(0)) page->SetSurvivor(survivor);
    if (TabPage* page = Page(1)) page->SetSurvivor(survivor);
}

void UIManager::NotifyMeasured() {
    if (TabPage* page = Page(0)) page->Refresh();
    if (TabPage* page = Page(1)) page->Refresh();
}

void UIManager::PointAtClose() {
    Button* close = closeButton.Get();
    auto* pointer = TutorialPointer::Instance();
    if (!close || !pointer) return;
    Ref<UIManager> self(this);
    pointer->PointAt(
        [self] {
            PlayClick();
            if (UIManager* ui = self.Get()) ui->SetVisible(false);
        },
        close->GetComponent<RectTransform>(), kPointerSize);
}

GW_REGISTER_COMPONENT(UIManager);

}  // namespace gw
