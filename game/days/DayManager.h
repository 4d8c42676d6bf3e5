#pragma once
// Counts the working days and runs the scripted tutorial of days 1 to 6: each of those days
// has a list of spoken lines, and the index of the line showing is the tutorial step.
// Setting a step shows its line on the hint panel and, for some steps, moves the task marker
// or schedules the next step. Triggers all over the game advance the steps. It also tells
// which nights carry an event: attack nights (3, 7, 11, …) and evacuation days (5, 9, 13, …).
#include <string>
#include <vector>

#include "engine/core/DelayTimer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Event.h"
#include "game/core/SceneSingleton.h"
#include "game/ui/DayProgress.h"
#include "game/ui/SpeechLine.h"

namespace gw {

class TaskMarker;

struct DaySaveRecord {
    int day = 0;
    void Visit(FieldVisitor& v) { GW_FIELD(v, day); }
};

class DayManager final : public DayProgress, public SceneSingleton<DayManager> {
    GW_COMPONENT(DayManager)
public:
    static constexpr int kTutorialDays = 6;

    // Scene settings.
    std::string saveKey = "Day";
    /// Lines of days 1 to 6 (element 0 is day 1); step n of day d shows dayLines[d-1][n].
    std::vector<std::vector<SpeechLine>> dayLines;
    Ref<Transform> entranceMarkerPoint;
    Ref<Transform> bedMarkerPoint;
    Ref<Transform> deliveryMarkerPoint;
    Ref<Transform> firstStoreMarkerPoint;
    Ref<Transform> secondStoreMarkerPoint;
    Ref<GameObject> dayThreeObject;
    Ref<GameObject> dayFourObject;
    Ref<GameObject> dayFiveObject;
    std::vector<Ref<GameObject>> daySixObjects;
    std::vector<Ref<GameObject>> quarantineLessonObjects;

    void Visit(FieldVisitor& v) override;
    void OnDestroy() override;

    int Day() const override { return day_; }
    /// Raised with the new day by SetDay.
    ui::Event<int> DayChanged;
    /// The day set-up; 0 or less means the next day.
    void SetDay(int day);

    /// Day 2's quarantine lesson: the first survivor in quarantine is to be marked now.
    ui::Event<> QuarantineMarkerDue;
    /// Day 3's lesson reached the bed. The bed ends a day only once it had arrivals, and day 3
    /// has none: from now on it may.
    ui::Event<> BedLessonBegun;

    int TutorialStep() const override { return tutorialStep_; }
    /// Shows the step's line and runs its marker and timer actions.
    void SetTutorialStep(int step) override;

    bool IsAttackNight() const { return IsAttackNight(day_); }
    bool IsEvacuationDay() const { return IsEvacuationDay(day_); }
    static bool IsAttackNight(int day) { return day > 2 && day % 4 == 3; }
    static bool IsEvacuationDay(int day) { return day > 4 && day % 4 == 1; }

    /// The line of a step of a day, or null when the day or step has none.
    const SpeechLine* LineOf(int day, int step) const;

    void StoreDay();
    /// Sets the saved day, or day 1 when there is no entry.
    void LoadDay();

    void ShowQuarantineLessonObjects();
    void MarkBed();
    void MarkFirstStore();
    void MarkSecondStore();
    void ClearMarker();
    /// Day end: the day-1 hint goes; the marker goes.
    void EndOfDayCleanup();

    /// The task marker placed by the tutorial, or null.
    TaskMarker* currentMarker() const { return currentMarker_.Get(); }

private:
    /// `resumed`: the day comes back from the save rather than starting now.
    void SetUpDay(int day, bool resumed);
    void RunStepActions(int day, int step);
    void PlaceMarker(Transform* target);
    void ShowLine(int day, int step);
    void SetDayObjects(int day);
    /// The length of a day's line plus one second: the pause before a timed step.
    float StepPause(int day, int step) const;

    int day_ = 0;
    int tutorialStep_ = 0;
    bool resumingDay_ = false;  // LoadDay is setting the saved day
    Ref<TaskMarker> currentMarker_;
    std::vector<TimerHandle> timers_;
};

}  // namespace gw
