/*
 * Moves the game from day to day and drives the tutorial by timers and step actions. Every change
 * of day goes through SetDay, which cancels pending timers, stores the day, raises DayChanged and
 * runs SetUpDay; that sets step 0 on the tutorial days and switches the day's objects. From there
 * SetTutorialStep stores the step, and RunStepActions shows the line, places or clears the single
 * marker and may register a timer that sets the next step. StoreDay saves only the day number, so
 * a loaded tutorial day starts again at step 0.
 */
#include "game/days/DayManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "game/core/GameDataManager.h"
#include "game/days/WalkLesson.h"
#include "game/ui/CheckpointHud.h"
#include "game/ui/HintPanel.h"
#include "game/ui/MarkerPool.h"
#include "game/ui/TabletMenu.h"
#include "game/ui/UIManager.h"

namespace gw {

namespace {

constexpr int kGovernmentGrant = 2000;
constexpr float kQuarantineMarkerDelay = 0.5f;

}  // namespace

void DayManager::Visit(FieldVisitor& v) {
    GW_FIELD(v, saveKey);
    GW_FIELD(v, dayLines);
    GW_FIELD(v, entranceMarkerPoint);
    GW_FIELD(v, bedMarkerPoint);
    GW_FIELD(v, deliveryMarkerPoint);
    GW_FIELD(v, firstStoreMarkerPoint);
    GW_FIELD(v, secondStoreMarkerPoint);
    GW_FIELD(v, dayThreeObject);
    GW_FIELD(v, dayFourObject);
    GW_FIELD(v, dayFiveObject);
    GW_FIELD(v, daySixObjects);
    GW_FIELD(v, quarantineLessonObjects);
}

void DayManager::OnDestroy() {
    // The callbacks capture this, so none may be left to fire after the object is gone.
    for (TimerHandle t : timers_) DelayTimer::Cancel(t);
    timers_.clear();
}

const SpeechLine* DayManager::LineOf(int day, int step) const {
    // Days count from 1 and steps from 0, so day 3, step 1 is dayLines[2][1]. The list may be
    // shorter than the tutorial; anything outside it gives null.
    if (day < 1 || day > static_cast<int>(dayLines.size()) || step < 0) return nullptr;
    const auto& lines = dayLines[day - 1];
    if (step >= static_cast<int>(lines.size())) return nullptr;
    return &lines[step];
}

float DayManager::StepPause(int day, int step) const {
    const SpeechLine* line = LineOf(day, step);
    // A voice line of 3.5 seconds gives a pause of 4.5; with no line the pause is just one second.
    return (line ? line->VoiceLength() : 0.f) + 1.f;
}

void DayManager::SetDay(int day) {
    if (day <= 0) day = day_ + 1;
    // A timed step of the previous day must not land on this one.
    for (TimerHandle t : timers_) DelayTimer::Cancel(t);
    timers_.clear();
    day_ = day;
    // Raised before SetUpDay, so listeners see the new day while the tutorial step is still the
    // old one.
    DayChanged.Invoke(day);
    SetUpDay(day, resumingDay_);
}

void DayManager::SetUpDay(int day, bool resumed) {
    if (day <= kTutorialDays)
        if (auto* menu = TabletMenu::Instance()) menu->HideTestKitButton();

    if (day == 3) {
        if (auto* data = GameDataManager::Instance()) {
            if (resumed) {
                // The saved balance already holds the grant (and any debt since is the
                // player's own): the day's report shows it again, the money does not grow.
                data->AddToLedger(LedgerCategory::GovernmentSupport, 1, kGovernmentGrant);
            } else {
                // A debt is wiped before the grant is booked: a balance of -300 becomes 0 and then
                // 2000, not 1700.
                if (data->Money() < 0) data->SetMoney(0);
                data->BookMoney(LedgerCategory::GovernmentSupport, kGovernmentGrant, 1);
            }
        }
        if (auto* ui = UIManager::Instance()) ui->SetTabInteractable(2, true);
        if (auto* hud = CheckpointHud::Instance()) hud->SetAutoSupplyToggleVisible(true);
    }

    // Timers are owned by this object, so they end with the scene.
    auto after = [this](float seconds, std::function<void()> action) {
        // Each handle is kept so that SetDay can cancel a step that is still waiting.
        timers_.push_back(DelayTimer::Register(seconds, std::move(action), {}, false, false, this));
    };
    switch (day) {
        case 1:
            SetTutorialStep(0);
            after(StepPause(1, 0), [this] {
                const auto* player = SceneManager::FindObjectOfType<WalkLesson>(true);
                if (player && player->WalkedToCheckpoint()) {
                    SetTutorialStep(2);
                } else {
                    // Step 1 still needs the walk, so the entrance gets a marker; step 2 later
                    // clears it.
                    SetTutorialStep(1);
                    PlaceMarker(entranceMarkerPoint.Get());
                }
            });
            break;
        case 2:
            SetTutorialStep(0);
            after(kQuarantineMarkerDelay, [this] { QuarantineMarkerDue.Invoke(); });
            after(StepPause(2, 0), [this] { SetTutorialStep(1); });
            break;
        case 3:
            SetTutorialStep(0);
            if (auto* menu = TabletMenu::Instance()) menu->RevealTabletButton();
            break;
        case 5:
            SetTutorialStep(0);
            // Not when the day was already over (a game resumed at its night).
            after(StepPause(5, 0), [this] {
                if (tutorialStep_ == 0) SetTutorialStep(1);
            });
            break;
        case 4:
        case 6:
            SetTutorialStep(0);
            break;
        default:
            break;
    }
    SetDayObjects(day);
}

void DayManager::SetDayObjects(int day) {
    // Runs on every day change, so the objects of other days are switched off too; from day 7 on
    // they are all off.
    if (GameObject* o = dayThreeObject.Get()) o->SetActive(day == 3);
    if (GameObject* o = dayFourObject.Get()) o->SetActive(day == 4);
    if (GameObject* o = dayFiveObject.Get()) o->SetActive(day == 5);
    for (auto& ref : daySixObjects)
        if (GameObject* o = ref.Get()) o->SetActive(day == 6);
}

// Setting the current step again repeats its line, marker and timer.
void DayManager::SetTutorialStep(int step) {
    tutorialStep_ = step;
    RunStepActions(day_, step);
}

void DayManager::ShowLine(int day, int step) {
    const SpeechLine* line = LineOf(day, step);
    if (!line) return;
    if (auto* hints = HintPanel::Instance()) hints->ShowHint(*line, false);
}

void DayManager::RunStepActions(int day, int step) {
    if (day < 1 || day > kTutorialDays) return;
    ShowLine(day, step);
    if (day == 1) {
        if (step == 8) PlaceMarker(bedMarkerPoint.Get());
        if (step == 2) ClearMarker();
        return;
    }
    if (day != 3) return;
    switch (step) {
        case 1:
            timers_.push_back(DelayTimer::Register(
                StepPause(3, 1),
                [this] {
                    // The player may have moved on during the pause; without the check the timer
                    // would pull the step back to 2.
                    if (day_ == 3 && tutorialStep_ == 1) SetTutorialStep(2);
                },
                {}, false, false, this));
            break;
        case 3:
        case 6:
            PlaceMarker(deliveryMarkerPoint.Get());
            break;
        case 5:
        case 10:
            ClearMarker();
            break;
        case 7:
            PlaceMarker(firstStoreMarkerPoint.Get());
            timers_.push_back(DelayTimer::Register(
                StepPause(3, 7), [this] { SetTutorialStep(8); }, {}, false, false, this));
            break;
        case 9:
            PlaceMarker(bedMarkerPoint.Get());
            BedLessonBegun.Invoke();
            break;
        default:
            break;
    }
}

void DayManager::PlaceMarker(Transform* target) {
    // The old marker goes back to the pool first, so at most one is held; a null target therefore
    // just clears.
    ClearMarker();
    if (!target) return;
    if (auto* pool = MarkerPool::Instance())
        currentMarker_ = Ref<TaskMarker>(pool->Acquire(target));
}

void DayManager::ClearMarker() {
    TaskMarker* marker = currentMarker_.Get();
    // The reference is emptied before the marker is released, so a second call finds nothing to
    // give back.
    currentMarker_.Reset();
    if (!marker) return;
    if (auto* pool = MarkerPool::Instance()) pool->Release(marker);
}

void DayManager::MarkBed() {
    PlaceMarker(bedMarkerPoint.Get());
}
void DayManager::MarkFirstStore() {
    PlaceMarker(firstStoreMarkerPoint.Get());
}
void DayManager::MarkSecondStore() {
    PlaceMarker(secondStoreMarkerPoint.Get());
}

void DayManager::ShowQuarantineLessonObjects() {
    for (auto& ref : quarantineLessonObjects)
        if (GameObject* o = ref.Get()) o->SetActive(true);
}

void DayManager::EndOfDayCleanup() {
    if (day_ == 1)
        if (auto* hints = HintPanel::Instance()) hints->HideHint();
    ClearMarker();
}

void DayManager::StoreDay() {
    auto* data = GameDataManager::Instance();
    if (!data) return;
    DaySaveRecord record;
    record.day = day_;
    data->SetEntry(saveKey, ToJsonText(record));
}

void DayManager::LoadDay() {
    auto* data = GameDataManager::Instance();
    const std::string text = data ? data->GetEntry(saveKey) : std::string();
    DaySaveRecord record;
    if (text.empty() || !FromJsonText(text, record)) {
        // An empty entry is a new game and passes quietly; only unreadable text is logged.
        if (!text.empty()) LogError("day entry is not a record; starting at day 1");
        // -1 asks for the next day, which is day 1 while day_ is still 0.
        SetDay(-1);
        return;
    }
    // The flag holds just for this call, so that SetUpDay on day 3 lists the grant again without
    // paying it.
    resumingDay_ = true;
    SetDay(record.day);
    resumingDay_ = false;
}

GW_REGISTER_COMPONENT(DayManager);

}  // namespace gw
