#pragma once
// The tablet's inspection page (page 0): the survivor's document and photo, the vitals once
// measured, a summary of the symptoms marked on the checklist with coloured counts, the
// occupancy of the quarantine and the block, and the three verdict checkboxes with the
// question and its confirm button. Confirming sends the survivor on its verdict's route and
// hands the desk to the next one.
#include <vector>

#include "engine/core/DelayTimer.h"
#include "game/inspection/SurvivorDocumentView.h"
#include "game/inspection/Verdict.h"
#include "game/ui/TabPage.h"

namespace gw {

class Button;
class GameObject;
class Image;
class TabButton;
class Text;

class InspectionPage final : public TabPage, public SurvivorDocumentFields {
    GW_COMPONENT(InspectionPage)
public:
    /// Quarantine has this many places.
    static constexpr int kQuarantinePlaces = 4;
    /// After the page starts, day 1 allows only the quarantine verdict (the tutorial's).
    static constexpr float kTutorialLockDelay = 1.f;
    static constexpr float kPointerDelay = 0.1f;
    static constexpr float kVerdictPointerSize = 140.f;
    static constexpr float kConfirmPointerSize = 80.f;
    /// The colour of the survivor's name in the question.
    static constexpr const char* kNameColour = "#E8B070";
    /// The name the document photo is drawn by.
    static constexpr const char* kPhotoSprite = "InspectionPage/photo";

    // Scene settings (and run-time state), in order.
    Ref<Survivor> survivor;
    Ref<GameObject> noSurvivorObject;
    Ref<Text> questionText;
    Ref<Button> confirmButton;
    bool pointerShown = false;
    std::vector<Ref<TabButton>> verdictButtons;
    Ref<Text> quarantineText;
    Ref<Text> occupancyText;
    int verdict = -1;
    Ref<TabButton> selectedVerdictButton;
    /// The box that holds the question and the confirm button; shown exactly while a verdict
    /// is chosen (the question's own object when not set).
    Ref<GameObject> questionBox;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SetShown(bool isActive) override;
    void SetSurvivor(Survivor* value) override;
    /// Rewrites the vitals (after the multitool's first reading).
    void Refresh() override;

    /// Ticks a verdict checkbox (the chosen one again, or null: none chosen).
    void SelectVerdict(TabButton* button);
    /// Sends the survivor on the chosen verdict's route and releases the desk. Nothing
    /// without a survivor or a chosen verdict, and nothing for quarantine when it is full.
    void Confirm();
    Verdict ChosenVerdict() const { return static_cast<Verdict>(verdict); }
    bool IsQuestionShown() const;

    // Occupancy (the base manager's events).
    void OnQuarantineCountChanged(int count);
    void OnBedsChanged(int beds);
    void OnResidentsAndBedsChanged(int residents, int beds);

    /// The summary of one category (0 not-infector, 1 possible, 2 definite) from its values.
    void DrawSummary(int category, const std::vector<int>& values);
    /// The question for a verdict about a survivor of that name.
    static std::string QuestionText(const std::string& fullName, int verdictValue);

private:
    void ShowQuestion(bool shown);
    void Subscribe(Survivor* value);
    void Unsubscribe(Survivor* value);
    void ShowDocument(Survivor* value);
    void StartVerdictPointer();
    TabButton* VerdictButton(int index) const;
    TimerHandle lockTimer_ = 0;
    TimerHandle pointerTimer_ = 0;
};

}  // namespace gw
