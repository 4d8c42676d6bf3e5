/*
 * Runs the desk's verdict flow: it shows a survivor, lets the player tick one verdict and sends
 * the survivor on its route. SetSurvivor fills the document and summaries and subscribes to the
 * survivor's recorded symptoms, so later marks redraw them. SelectVerdict stores the choice in
 * `verdict` and opens the question; Confirm reads it, unsubscribes and releases the desk through
 * the spawner. On day 1 a delayed lock and a pointer guide the player to quarantine, and a change
 * of the quarantine count lifts the lock.
 */
#include "game/inspection/InspectionPage.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/BaseManager.h"
#include "game/core/AudioManager.h"
#include "game/core/GameUtils.h"
#include "game/days/DayManager.h"
#include "game/inspection/SurvivorDocumentView.h"
#include "game/inspection/SymptomsPage.h"
#include "game/survivors/BaseResidents.h"
#include "game/survivors/Survivor.h"
#include "game/survivors/SurvivorSpawner.h"
#include "game/ui/HintPanel.h"
#include "game/ui/TabButton.h"
#include "game/ui/TutorialPointer.h"
#include "game/ui/UIManager.h"

namespace gw {

namespace {

constexpr float kFullMessageTime = 3.f;

void PlayClick() {
    if (auto* audio = AudioManager::Existing()) audio->Play("ButtonClick");
}

// Without a day manager this gives 0, so the checks for day 1 fail and the tutorial rules stay
// off.
int Day() {
    const DayManager* days = DayManager::Existing();
    return days ? days->Day() : 0;
}

// Turns the three symptom enum types into plain ints, so one DrawSummary and one MarkSymptom serve
// them all. The category number passed beside the values tells which enum they came from.
template <class T>
std::vector<int> Values(const std::vector<T>& list) {
    std::vector<int> out;
    out.reserve(list.size());
    for (T v : list) out.push_back(static_cast<int>(v));
    return out;
}

void SetText(const Ref<Text>& ref, const std::string& value) {
    if (Text* t = ref.Get()) t->text = value;
}

void SetActive(const Ref<GameObject>& ref, bool active) {
    if (GameObject* go = ref.Get()) go->SetActive(active);
}

void SubscribeBase(BaseManager* base, InspectionPage* page) {
    Ref<InspectionPage> self(page);
    base->BedsChanged.AddListener(page, [self](int beds) {
        if (InspectionPage* p = self.Get()) p->OnBedsChanged(beds);
    });
    base->ResidentsAndBedsChanged.AddListener(page, [self](int residents, int beds) {
        if (InspectionPage* p = self.Get()) p->OnResidentsAndBedsChanged(residents, beds);
    });
}

}  // namespace

// `survivor`, `verdict`, `selectedVerdictButton` and `pointerShown` are run-time state and are not
// visited.
void InspectionPage::Visit(FieldVisitor& v) {
    TabPage::Visit(v);
    GW_FIELD(v, noSurvivorObject);
    VisitDocumentFields(v);
    GW_FIELD(v, questionText);
    GW_FIELD(v, confirmButton);
    GW_FIELD(v, verdictButtons);
    GW_FIELD(v, quarantineText);
    GW_FIELD(v, occupancyText);
    GW_FIELD(v, questionBox);
}

void InspectionPage::Awake() {
    Ref<InspectionPage> self(this);
    for (const Ref<TabButton>& ref : verdictButtons) {
        TabButton* button = ref.Get();
        if (!button) continue;
        // Each listener keeps its own button's handle, because SelectVerdict needs to know which
        // box was clicked.
        Ref<TabButton> handle(button);
        button->AddClickListener([self, handle] {
            PlayClick();
            if (InspectionPage* page = self.Get()) page->SelectVerdict(handle.Get());
        });
    }
    // No click sound here: Confirm plays it itself, and only when there is something to confirm.
    if (Button* confirm = confirmButton.Get())
        confirm->onClick.AddListener(this, [this] { Confirm(); });
    if (auto* base = BaseManager::Existing()) SubscribeBase(base, this);
    if (auto* residents = BaseResidents::Existing()) {
        Ref<InspectionPage> self(this);
        residents->QuarantineCountChanged.AddListener(this, [self](int count) {
            if (InspectionPage* p = self.Get()) p->OnQuarantineCountChanged(count);
        });
    }
    // No verdict is chosen yet, so the question starts hidden.
    ShowQuestion(false);
}

void InspectionPage::Start() {
    // The subtitles step aside while a verdict waits for its confirmation.
    if (HintPanel* hints = HintPanel::Existing())
        hints->HoldBackWhileShown(questionBox
                                      ? questionBox.Get()
                                      : (questionText ? questionText->gameObject() : nullptr));
    // The day is tested when the timer fires, not when it is registered. Buttons 1 and 2,
    // liquidation and block, are then disabled and quarantine at 0 stays usable;
    // OnQuarantineCountChanged enables them again.
    lockTimer_ = DelayTimer::Register(
        kTutorialLockDelay,
        [self = Ref<InspectionPage>(this)] {
            InspectionPage* page = self.Get();
            if (!page || Day() != 1) return;
            for (int index : {1, 2})
                if (TabButton* button = page->VerdictButton(index)) button->SetInteractable(false);
        },
        {}, false, false, this);
}

void InspectionPage::OnDestroy() {
    // The survivor may outlive the page (a scene change): its events must not call back here.
    Unsubscribe(survivor.Get());
    // `pointerTimer_` holds whichever of the two pointer delays was registered last, so these two
    // calls cover the lock and both pointer steps.
    DelayTimer::Cancel(lockTimer_);
    DelayTimer::Cancel(pointerTimer_);
}

// Gives null for an index out of range as well as for an empty entry, so callers must test the
// result. SelectVerdict takes null as "none chosen".
TabButton* InspectionPage::VerdictButton(int index) const {
    if (index < 0 || index >= static_cast<int>(verdictButtons.size())) return nullptr;
    return verdictButtons[static_cast<std::size_t>(index)].Get();
}

// ---- showing ----

void InspectionPage::SetShown(bool isActive) {
    TabPage::SetShown(isActive);
    const DayManager* days = DayManager::Existing();
    // The pointer belongs to step 5 of the day 1 tutorial and starts once per page: `pointerShown`
    // is never set back here, so reopening the tablet does not repeat it.
    if (isActive && !pointerShown && days && days->Day() == 1 && days->TutorialStep() == 5)
        StartVerdictPointer();
}

void InspectionPage::StartVerdictPointer() {
    // The guide is a chain: a short delay, a pointer at quarantine, another delay, then a pointer
    // at the confirm button. Each link looks the page up again because it may be gone by then. If
    // a target is missing the chain ends, and it is not retried since the flag is already set.
    pointerShown = true;
    Ref<InspectionPage> self(this);
    DelayTimer::Cancel(pointerTimer_);
    pointerTimer_ = DelayTimer::Register(
        kPointerDelay,
        [self] {
            InspectionPage* page = self.Get();
            TabButton* quarantine = page ? page->VerdictButton(0) : nullptr;
            auto* pointer = TutorialPointer::Instance();
            if (!quarantine || !pointer) return;
            pointer->PointAt(
                [self] {
                    // SelectVerdict makes no sound, so the pointer plays the click here. The later
                    // confirm step needs none because Confirm has its own.
                    PlayClick();
                    InspectionPage* p = self.Get();
                    if (!p) return;
                    // Ticked already, it stays ticked: the pointer never unticks the choice.
                    if (p->verdict != static_cast<int>(Verdict::Quarantine))
                        p->SelectVerdict(p->VerdictButton(0));
                    // Reuses the handle of the delay that has already fired, so OnDestroy can
                    // cancel this second one.
                    p->pointerTimer_ = DelayTimer::Register(
                        kPointerDelay,
                        [self] {
                            InspectionPage* q = self.Get();
                            Button* confirm = q ? q->confirmButton.Get() : nullptr;
                            auto* again = TutorialPointer::Instance();
                            if (!confirm || !again) return;
                            again->PointAt(
                                [self] {
                                    if (InspectionPage* r = self.Get()) r->Confirm();
                                },
                                confirm->GetComponent<RectTransform>(), kConfirmPointerSize);
                        },
                        {}, false, false, p);
                },
                quarantine->GetComponent<RectTransform>(), kVerdictPointerSize);
        },
        {}, false, false, this);
}

void InspectionPage::ShowDocument(Survivor* value) {
    ShowDocumentOf(value, kPhotoSprite);
}

void InspectionPage::SetSurvivor(Survivor* value) {
    // Frees the previous survivor's callbacks before the handle is replaced; afterwards the page
    // could no longer reach them. For the same survivor set again, Subscribe just overwrites them.
    if (Survivor* old = survivor.Get(); old && old != value) Unsubscribe(old);
    survivor = Ref<Survivor>(value);
    ShowDocument(value);
    if (!value) {
        SetActive(notInfectorBlock, false);
        SetActive(possibleBlock, false);
        SetActive(definiteBlock, false);
        SetActive(noSurvivorObject, true);
        ShowQuestion(false);
        return;
    }
    SetActive(noSurvivorObject, false);
    // Copies in category order: 0 not-infector, 1 possible, 2 definite. Restoring marks below
    // therefore walks fixed lists, even if the recorded ones change meanwhile.
    const std::vector<int> lists[] = {Values(value->RecordedNotInfectors()),
                                      Values(value->RecordedPossibleInfectors()),
                                      Values(value->RecordedDefiniteInfectors())};
    const UIManager* ui = UIManager::Existing();
    // If page 1 is absent or of another type the cast gives null: the checklist is skipped and the
    // summaries are still drawn.
    auto* checklist = ui ? dynamic_cast<SymptomsPage*>(ui->Page(1)) : nullptr;
    for (int category = 0; category < 3; ++category) {
        // The checklist shows the marks recorded before (a survivor back for a recheck).
        if (checklist)
            for (int v : lists[category]) checklist->MarkSymptom(category, v);
        DrawSummary(category, lists[category]);
    }
    // Comes after the summaries are filled; from here on a changed list redraws only its own
    // category.
    Subscribe(value);
}

void InspectionPage::Refresh() {
    Survivor* value = survivor.Get();
    if (!value) return;
    SetText(temperatureText, value->TemperatureText());
    SetText(pulseText, value->PulseText());
}

// Each survivor event is a single slot that is assigned, not a list of listeners. Subscribing
// replaces what was there, and Unsubscribe empties the slot whoever filled it.
void InspectionPage::Subscribe(Survivor* value) {
    Ref<InspectionPage> self(this);
    value->RecordedNotInfectorsChanged = [self](const std::vector<NotInfectorSymptom>& list) {
        if (InspectionPage* p = self.Get()) p->DrawSummary(0, Values(list));
    };
    value->RecordedPossibleInfectorsChanged =
        [self](const std::vector<PossibleInfectorSymptom>& list) {
            if (InspectionPage* p = self.Get()) p->DrawSummary(1, Values(list));
        };
    value->RecordedDefiniteInfectorsChanged =
        [self](const std::vector<DefiniteInfectorSymptom>& list) {
            if (InspectionPage* p = self.Get()) p->DrawSummary(2, Values(list));
        };
}

void InspectionPage::Unsubscribe(Survivor* value) {
    if (!value) return;
    value->RecordedNotInfectorsChanged = nullptr;
    value->RecordedPossibleInfectorsChanged = nullptr;
    value->RecordedDefiniteInfectorsChanged = nullptr;
}

void InspectionPage::DrawSummary(int category, const std::vector<int>& values) {
    DrawSummaryOf(category, values);
}

// ---- verdicts ----

std::string InspectionPage::QuestionText(const std::string& fullName, int verdictValue) {
    // The order must match the verdict numbers: 0 quarantine, 1 liquidation, 2 block.
    static constexpr const char* kWords[] = {"INSPECTION_CHECKBOX_QURANTINE",
                                             "INSPECTION_CHECKBOX_LIQUIDATION",
                                             "INSPECTION_CHECKBOX_SURVIVOR_BLOCK"};
    // A number outside the range, such as -1 for no choice, leaves the word empty instead of
    // reading past the table.
    const std::string word = verdictValue >= 0 && verdictValue < kVerdictCount
                                 ? GameUtils::Localize(kWords[verdictValue])
                                 : std::string();
    return "<b>" + GameUtils::Localize("INSPECTION_TOOLTIP_SEND") + "</b> <color=" + kNameColour +
           ">" + fullName + "</color> <b>" + GameUtils::Localize("INSPECTION_TOOLTIP_TO") + " " +
           word + "?</b>";
}

// The box wins when it is set, since it holds the confirm button too; otherwise only the question
// text is switched. IsQuestionShown must look in the same order.
void InspectionPage::ShowQuestion(bool shown) {
    if (GameObject* box = questionBox.Get())
        box->SetActive(shown);
    else if (Text* t = questionText.Get())
        t->gameObject()->SetActive(shown);
}

bool InspectionPage::IsQuestionShown() const {
    if (const GameObject* box = questionBox.Get()) return box->activeSelf();
    const Text* t = questionText.Get();
    return t && t->gameObject()->activeSelf();
}

void InspectionPage::SelectVerdict(TabButton* button) {
    TabButton* old = selectedVerdictButton.Get();
    if (old) old->Deselect();
    // Clicking the ticked box again unticks it: with 1 chosen, another click on button 1 ends with
    // no verdict and the question hidden. The old button was already deselected above, so null and
    // a repeat click share this path.
    if (!button || button == old) {
        selectedVerdictButton.Reset();
        verdict = static_cast<int>(Verdict::None);
        ShowQuestion(false);
        return;
    }
    selectedVerdictButton = Ref<TabButton>(button);
    // The button's `pageIndex` is the verdict number, so the scene's values have to agree with the
    // Verdict enum and the word table in QuestionText.
    verdict = button->pageIndex;
    button->Select();
    Survivor* s = survivor.Get();
    SetText(questionText, QuestionText(s ? s->FullName() : std::string(), verdict));
    ShowQuestion(true);
}

void InspectionPage::Confirm() {
    Survivor* s = survivor.Get();
    // Without a choice (or a survivor) there is nothing to confirm: the desk stays as it is.
    if (!s || verdict < 0 || verdict >= kVerdictCount) return;
    PlayClick();
    switch (static_cast<Verdict>(verdict)) {
        case Verdict::Block:
            s->SendToBlock();
            break;
        case Verdict::Liquidation:
            s->SendToLiquidation();
            break;
        case Verdict::Quarantine: {
            const BaseResidents* residents = BaseResidents::Existing();
            // With 3 places taken the survivor still goes in; with 4 this refuses. The return
            // skips the release of the desk below, so the ticked verdict and the symptom callbacks
            // stay in place.
            if (residents && residents->QuarantineCount() >= kQuarantinePlaces) {
                // Full: the survivor stays at the desk and the player chooses again.
                if (auto* hints = HintPanel::Instance())
                    hints->ShowMessage(GameUtils::Localize("INSPECTION_QUARANTINE_FULL"),
                                       kFullMessageTime);
                return;
            }
            s->SendToQuarantine();
            break;
        }
        case Verdict::None:
            return;
    }
    // The callbacks go first, while the survivor is still in hand, so symptom changes after
    // leaving the desk no longer redraw this page.
    Unsubscribe(s);
    if (auto* spawner = SurvivorSpawner::Existing()) spawner->FinishCurrent(s);
    // Clears the tick and hides the question, so the next survivor needs a choice of their own.
    SelectVerdict(nullptr);
    if (auto* ui = UIManager::Existing()) ui->SetVisible(false);
}

// ---- occupancy ----

void InspectionPage::OnQuarantineCountChanged(int count) {
    SetText(quarantineText, "<color=green>" + std::to_string(count) + "</color>/" +
                                std::to_string(kQuarantinePlaces));
    // On day 1 a change of the quarantine count ends the tutorial lock. Liquidation and block are
    // locked together, so testing the first is enough; once enabled, later changes pass through
    // without effect.
    if (Day() != 1) return;
    TabButton* liquidation = VerdictButton(1);
    if (liquidation && !liquidation->Interactable()) {
        liquidation->SetInteractable(true);
        if (TabButton* block = VerdictButton(2)) block->SetInteractable(true);
    }
}

// This event carries only the beds, so the number of residents is fetched here, or taken as 0 when
// there are none to ask.
void InspectionPage::OnBedsChanged(int beds) {
    const BaseResidents* residents = BaseResidents::Existing();
    OnResidentsAndBedsChanged(residents ? residents->ResidentsCount() : 0, beds);
}

// Red means more residents than beds: 6 residents with 5 beds reads "6/5" with a red 6, while 5
// with 5 is still green.
void InspectionPage::OnResidentsAndBedsChanged(int residents, int beds) {
    SetText(occupancyText,
            FormatText("<color={0}>{1}</color>/{2}", beds < residents ? "red" : "green",
                       std::to_string(residents), std::to_string(beds)));
}

GW_REGISTER_COMPONENT(InspectionPage);

}  // namespace gw
