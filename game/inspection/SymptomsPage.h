#pragma once
// The tablet's symptom checklist (page 1): one toggle per symptom value, grouped by the three
// categories behind category tabs, and buttons that play reference sounds of the audible
// symptoms. Ticking a toggle records the symptom on the survivor at the desk, unticking it
// takes the record back; nothing here judges the marks.
//
// The toggles are one list (not-infector values 0-7, possible 8-19, definite 20-29); the
// toggles of the category not shown are put away with its panel.
#include <vector>

#include "engine/core/DelayTimer.h"
#include "game/inspection/NamedClip.h"
#include "game/ui/TabPage.h"

namespace gw {

class AudioSource;
class Button;
class CanvasGroup;
class GameObject;
class SymptomToggle;
class TabButton;
class Text;

class SymptomsPage final : public TabPage {
    GW_COMPONENT(SymptomsPage)
public:
    /// The tutorial's first mark: the not-infector symptom with this value.
    static constexpr int kTutorialSymptom = 1;
    static constexpr float kPointerDelay = 0.05f;
    static constexpr float kPointerSize = 200.f;

    // Scene settings (and run-time state), in order.
    Ref<Survivor> survivor;
    Ref<GameObject> noSurvivorObject;
    Ref<GameObject> contentObject;
    Ref<Text> nameText;
    /// pageIndex = the panel it shows.
    std::vector<Ref<TabButton>> categoryTabs;
    std::vector<Ref<CanvasGroup>> categoryPanels;
    std::vector<Ref<SymptomToggle>> toggles;
    std::vector<Ref<Button>> soundButtons;
    /// Same order as soundButtons.
    std::vector<NamedClip> referenceClips;
    Ref<AudioSource> soundSource;
    int lastSoundIndex = -1;
    Ref<TabButton> selectedCategoryTab;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

    void SetShown(bool isActive) override;
    void SetSurvivor(Survivor* value) override;

    /// Ticks the toggle of that symptom without recording it (marks shown back).
    void MarkSymptom(int symptomType, int index);
    /// Shows the tab's panel and puts the old one away; nothing when already selected.
    void SelectCategoryTab(TabButton* tab);
    /// A click on a toggle: ticks and records, or unticks and takes the record back.
    void OnToggleClicked(SymptomToggle* toggle);
    /// Reference sound button i: plays its clip; pressed again while playing, silences it.
    void PlayReference(int index);

    /// The toggle of a symptom, or null.
    SymptomToggle* ToggleOf(int category, int value) const;

private:
    void ShowPanel(int index, bool shown);
    void PointAtTutorialSymptom();
    void Tick(SymptomToggle& toggle);
    TimerHandle pointerTimer_ = 0;
};

}  // namespace gw
