/*
 * Turns clicks on symptom toggles into ticks on the page and records on the current survivor, and
 * also runs the category tabs, the reference sounds and one tutorial step. Listeners are wired in
 * Awake; Start then picks the first tab, which settles which toggles are visible. A click goes to
 * OnToggleClicked and, when it ticks, on to Tick, the step shared with the tutorial pointer.
 * SetSurvivor decides whom the records go to, while MarkSymptom changes only the look of a toggle.
 */
#include "game/inspection/SymptomsPage.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/days/DayManager.h"
#include "game/inspection/SymptomCategories.h"
#include "game/inspection/SymptomToggle.h"
#include "game/player/Interactor.h"
#include "game/survivors/Survivor.h"
#include "game/ui/TabButton.h"
#include "game/ui/TutorialPointer.h"
#include "game/ui/UIManager.h"

namespace gw {

namespace {

void PlayClick() {
    if (auto* audio = AudioManager::Existing()) audio->Play("ButtonClick");
}

// False without a DayManager and on any day but the first, so the same step number on a later day
// does not count.
bool IsTutorialStep(int step) {
    const DayManager* days = DayManager::Existing();
    return days && days->Day() == 1 && days->TutorialStep() == step;
}

/// The interaction marker over the survivor, shown while the checklist is.
void SetMarkerVisible(bool visible) {
    if (auto* interactor = Interactor::Existing()) interactor->SetMarkerVisible(visible);
}

}  // namespace

void SymptomsPage::Visit(FieldVisitor& v) {
    TabPage::Visit(v);
    GW_FIELD(v, noSurvivorObject);
    GW_FIELD(v, contentObject);
    GW_FIELD(v, nameText);
    GW_FIELD(v, categoryTabs);
    GW_FIELD(v, categoryPanels);
    GW_FIELD(v, toggles);
    GW_FIELD(v, soundButtons);
    VisitClips(v, "referenceClips", referenceClips);
    GW_FIELD(v, soundSource);
}

void SymptomsPage::Awake() {
    // The listeners hold Refs and resolve them at click time, so a click after the page or the
    // toggle is gone does nothing beyond the sound.
    Ref<SymptomsPage> self(this);
    for (const Ref<SymptomToggle>& ref : toggles) {
        SymptomToggle* toggle = ref.Get();
        if (!toggle) continue;
        Ref<SymptomToggle> handle(toggle);
        toggle->AddClickListener([self, handle] {
            PlayClick();
            if (SymptomsPage* page = self.Get()) page->OnToggleClicked(handle.Get());
        });
    }
    for (const Ref<TabButton>& ref : categoryTabs) {
        TabButton* tab = ref.Get();
        if (!tab) continue;
        Ref<TabButton> handle(tab);
        tab->AddClickListener([self, handle] {
            PlayClick();
            if (SymptomsPage* page = self.Get()) page->SelectCategoryTab(handle.Get());
        });
    }
    for (std::size_t i = 0; i < soundButtons.size(); ++i) {
        Button* button = soundButtons[i].Get();
        if (!button) continue;
        // The index is the button's place in the list, gaps included, so an empty entry does not
        // shift later buttons away from their clips.
        const int index = static_cast<int>(i);
        button->onClick.AddListener(this, [this, index] { PlayReference(index); });
    }
}

void SymptomsPage::Start() {
    if (!categoryTabs.empty()) SelectCategoryTab(categoryTabs.front().Get());
}

void SymptomsPage::SetShown(bool isActive) {
    TabPage::SetShown(isActive);
    SetMarkerVisible(isActive && survivor.Get() != nullptr);
    if (isActive && IsTutorialStep(4)) PointAtTutorialSymptom();
}

void SymptomsPage::PointAtTutorialSymptom() {
    if (!ToggleOf(0, kTutorialSymptom)) return;
    // Showing the page again within the delay replaces the pending timer instead of adding a
    // second one.
    DelayTimer::Cancel(pointerTimer_);
    Ref<SymptomsPage> self(this);
    pointerTimer_ = DelayTimer::Register(
        kPointerDelay,
        [self] {
            // The page and the toggle are looked up anew when the timer fires, since either may
            // have gone during the delay.
            SymptomsPage* page = self.Get();
            SymptomToggle* toggle = page ? page->ToggleOf(0, kTutorialSymptom) : nullptr;
            auto* pointer = TutorialPointer::Instance();
            if (!toggle || !pointer) return;
            Ref<SymptomToggle> target(toggle);
            pointer->PointAt(
                [self, target] {
                    PlayClick();
                    SymptomsPage* p = self.Get();
                    SymptomToggle* t = target.Get();
                    if (!p || !t) return;
                    if (auto* days = DayManager::Existing()) days->SetTutorialStep(5);
                    if (auto* ui = UIManager::Existing()) ui->SetTabInteractable(0, true);
                    // Calls Tick rather than OnToggleClicked, so this path can only set the mark,
                    // never toggle it off; the tutorial step has already been advanced above.
                    p->Tick(*t);
                },
                toggle->GetComponent<RectTransform>(), kPointerSize);
        },
        {}, false, false, this);
}

void SymptomsPage::SetSurvivor(Survivor* value) {
    survivor = Ref<Survivor>(value);
    if (value) {
        if (GameObject* go = contentObject.Get()) go->SetActive(true);
        if (GameObject* go = noSurvivorObject.Get()) go->SetActive(false);
        if (Text* t = nameText.Get()) t->text = value->FullName();
        return;
    }
    if (Text* t = nameText.Get()) t->text.clear();
    if (GameObject* go = contentObject.Get()) go->SetActive(false);
    if (GameObject* go = noSurvivorObject.Get()) go->SetActive(true);
    // Only the ticks are cleared. UnrecordSymptom is not called, so the departing survivor keeps
    // the recorded symptoms.
    for (const Ref<SymptomToggle>& ref : toggles)
        if (SymptomToggle* toggle = ref.Get(); toggle && toggle->IsSelected()) toggle->Deselect();
}

SymptomToggle* SymptomsPage::ToggleOf(int category, int value) const {
    for (const Ref<SymptomToggle>& ref : toggles)
        if (SymptomToggle* toggle = ref.Get();
            toggle && toggle->category == category && toggle->pageIndex == value)
            return toggle;
    return nullptr;
}

void SymptomsPage::MarkSymptom(int symptomType, int index) {
    if (SymptomToggle* toggle = ToggleOf(symptomType, index)) toggle->Select();
}

void SymptomsPage::Tick(SymptomToggle& toggle) {
    toggle.Select();
    // Without a survivor the toggle is still ticked, but nothing is recorded.
    if (Survivor* s = survivor.Get()) RecordSymptom(*s, toggle.category, toggle.pageIndex);
}

void SymptomsPage::OnToggleClicked(SymptomToggle* toggle) {
    Survivor* s = survivor.Get();
    if (!toggle || !s) return;
    // The present tick decides the direction. A ticked toggle loses its tick and its record and
    // returns before the tutorial check, so unticking cannot advance the step.
    if (toggle->IsSelected()) {
        toggle->Deselect();
        UnrecordSymptom(*s, toggle->category, toggle->pageIndex);
        return;
    }
    if (IsTutorialStep(4) && toggle->category == 0 && toggle->pageIndex == kTutorialSymptom) {
        if (auto* days = DayManager::Existing()) days->SetTutorialStep(5);
        if (auto* ui = UIManager::Existing()) ui->SetTabInteractable(0, true);
    }
    Tick(*toggle);
}

// An index outside the panel list skips the panel, but toggles carrying that category are still
// switched.
void SymptomsPage::ShowPanel(int index, bool shown) {
    if (index >= 0 && index < static_cast<int>(categoryPanels.size()))
        if (CanvasGroup* panel = categoryPanels[static_cast<std::size_t>(index)].Get())
            panel->SetShown(shown);
    // The toggles share one list; those of a category live and hide with its panel.
    for (const Ref<SymptomToggle>& ref : toggles)
        if (SymptomToggle* toggle = ref.Get(); toggle && toggle->category == index)
            toggle->gameObject()->SetActive(shown);
}

void SymptomsPage::SelectCategoryTab(TabButton* tab) {
    TabButton* old = selectedCategoryTab.Get();
    if (!tab || tab == old) return;
    // With three panels and tab 0 picked first, panels 1 and 2 are hidden and then 0 is shown;
    // later switches touch only the old and the new category.
    if (old) {
        old->Deselect();
        ShowPanel(old->pageIndex, false);
    } else {
        // The first selection: every other category starts put away.
        for (int c = 0; c < static_cast<int>(categoryPanels.size()); ++c)
            if (c != tab->pageIndex) ShowPanel(c, false);
    }
    selectedCategoryTab = Ref<TabButton>(tab);
    tab->Select();
    ShowPanel(tab->pageIndex, true);
}

void SymptomsPage::PlayReference(int index) {
    AudioSource* source = soundSource.Get();
    if (!source) return;
    // A press first stops a running clip. With clip 2 playing, pressing 2 leaves silence, while
    // pressing 3 stops 2 and starts 3. Once clip 2 has ended by itself, isPlaying is false, so
    // pressing 2 plays it again although lastSoundIndex is still 2.
    if (source->isPlaying()) {
        source->Stop();
        if (index == lastSoundIndex) return;
    }
    if (index < 0 || index >= static_cast<int>(referenceClips.size())) return;
    source->loop = false;
    source->clip = referenceClips[static_cast<std::size_t>(index)].Get();
    source->Play();
    lastSoundIndex = index;
}

GW_REGISTER_COMPONENT(SymptomsPage);

}  // namespace gw
