/*
 * Tests the day counter and what hangs on it: the change event, timed tutorial steps, objects
 * shown on certain days, the grant and the stored day. SetDay is the way in for nearly all of it;
 * it raises the event, puts the tutorial back to step 0 and may start a timer as long as the
 * spoken line plus one second. The timed tests therefore compute their waiting time from the same
 * line and run just past it, so that a changed text does not break them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/core/GameDataManager.h"
#include "game/days/DayManager.h"
#include "game/player/PlayerController.h"
#include "tests/game/core/FrameFixture.h"

using namespace gw;

namespace {

// Both managers sit on one object, and only the day manager's tutorial lines are filled in. Tests
// that need a player create one themselves.
class DayManagerTest : public gw::testing::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        GameObject* go = CreateObject("Managers");
        data = go->AddComponent<GameDataManager>();
        days = go->AddComponent<DayManager>();
        data->SetEnabled(false);  // no start-up of its own: the tests drive the days
        data->ResetLedger();
        // Tutorial lines as the game scene lists them: the first two of every day.
        for (int d = 1; d <= 6; ++d) {
            std::vector<SpeechLine> lines;
            // Steps 0 to 10 give eleven lines for each of the days 1 to 6. Pause uses the line it
            // looks up without checking it, so it may only be asked for days and steps in that
            // range.
            for (int n = 0; n <= 10; ++n) {
                SpeechLine line;
                line.textKey = "TUTORIAL_DAY" + std::to_string(d) + "_STEP" + std::to_string(n);
                lines.push_back(line);
            }
            days->dayLines.push_back(lines);
        }
    }
    /// The pause before a timed step: the line's spoken length plus one second.
    float Pause(int day, int step) const { return days->LineOf(day, step)->VoiceLength() + 1.f; }

    GameDataManager* data = nullptr;
    DayManager* days = nullptr;
};

}  // namespace

// Both kinds come every fourth day, attacks from day 3 and evacuations from day 5. Day 1 would fit
// the evacuation pattern but must not count as one, which is why the loop starts below it.
TEST(DayManagerNights, AttackNightsAndEvacuationDays) {
    const std::set<int> attack = {3, 7, 11, 15, 19};
    const std::set<int> evacuation = {5, 9, 13, 17};
    for (int d = 0; d <= 20; ++d) {
        EXPECT_EQ(DayManager::IsAttackNight(d), attack.count(d) == 1) << d;
        EXPECT_EQ(DayManager::IsEvacuationDay(d), evacuation.count(d) == 1) << d;
    }
}

TEST_F(DayManagerTest, SetDayRaisesDayChangedAndZeroMeansTheNextDay) {
    std::vector<int> seen;
    days->DayChanged.AddListener([&](int d) { seen.push_back(d); });
    // The counter starts at 0, so this gives 1 and the -1 after it gives 2. A positive number is
    // taken as it is, hence 9, and the last zero makes 10.
    days->SetDay(0);
    days->SetDay(-1);
    days->SetDay(9);
    days->SetDay(0);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 9, 10}));
    EXPECT_EQ(days->Day(), 10);
}

TEST_F(DayManagerTest, VoiceLinesAreRealSpeech) {
    const SpeechLine* line = days->LineOf(1, 0);
    ASSERT_NE(line, nullptr);
    EXPECT_GT(line->VoiceLength(), 2.f) << "a full sentence takes seconds to say";
    // Asking past the last day or the last step gives null, not a neighbouring line.
    EXPECT_EQ(days->LineOf(7, 0), nullptr);
    EXPECT_EQ(days->LineOf(1, 11), nullptr);
}

TEST_F(DayManagerTest, DayOneGoesToTheCheckpointStepAfterTheWelcomeLine) {
    days->SetDay(1);
    EXPECT_EQ(days->TutorialStep(), 0);
    // Checks 0.1 seconds before the pause ends and again 0.1 seconds after, so a timer that fires
    // early is caught as well as one that never does.
    Run(Pause(1, 0) - 0.1f);
    EXPECT_EQ(days->TutorialStep(), 0);
    Run(0.2f);
    EXPECT_EQ(days->TutorialStep(), 1);
}

TEST_F(DayManagerTest, DayOneSkipsTheWalkWhenThePlayerIsAlreadyAtTheCheckpoint) {
    auto* player = CreateObject("Player")->AddComponent<PlayerController>();
    days->SetDay(1);
    // Set only after the timer has started: the flag counts at the moment the pause ends, and step
    // 1, the walk, is then passed over.
    player->TutorialMoveDone = true;
    Run(Pause(1, 0) + 0.1f);
    EXPECT_EQ(days->TutorialStep(), 2);
}

TEST_F(DayManagerTest, TimedStepsOfDaysTwoAndFive) {
    days->SetDay(2);
    Run(Pause(2, 0) + 0.1f);
    EXPECT_EQ(days->TutorialStep(), 1);
    days->SetDay(5);
    EXPECT_EQ(days->TutorialStep(), 0);
    Run(Pause(5, 0) + 0.1f);
    EXPECT_EQ(days->TutorialStep(), 1);
    days->SetDay(4);
    // Longer than a single pause is expected to last, to show that no timer is running at all.
    Run(10.f);
    EXPECT_EQ(days->TutorialStep(), 0) << "day 4 has no timed step";
}

TEST_F(DayManagerTest, DayThreeStepOneTimerOnlyActsIfTheStepIsStillOne) {
    days->SetDay(3);
    days->SetTutorialStep(1);
    Run(Pause(3, 1) + 0.1f);
    EXPECT_EQ(days->TutorialStep(), 2);

    days->SetTutorialStep(1);
    // The timer begun for step 1 is still running here. When it ends it must not pull the tutorial
    // back from 3 to 2.
    days->SetTutorialStep(3);  // the player bought supplies meanwhile
    Run(Pause(3, 1) + 0.1f);
    EXPECT_EQ(days->TutorialStep(), 3);
}

TEST_F(DayManagerTest, DayThreeStepSevenMovesOnToEight) {
    days->SetDay(3);
    days->SetTutorialStep(7);
    Run(Pause(3, 7) + 0.1f);
    EXPECT_EQ(days->TutorialStep(), 8);
}

TEST_F(DayManagerTest, ATimedStepOfOneDayDoesNotLandOnTheNext) {
    auto* player = CreateObject("Player")->AddComponent<PlayerController>();
    // With the walk done, day 1's timer would jump to step 2, while day 2's own goes to step 1.
    // The two outcomes can thus be told apart.
    player->TutorialMoveDone = true;
    days->SetDay(1);
    days->SetDay(2);
    // Waits for the longer of the two pauses, so both timers would have had time to fire.
    Run(std::max(Pause(1, 0), Pause(2, 0)) + 0.2f);
    EXPECT_EQ(days->Day(), 2);
    EXPECT_EQ(days->TutorialStep(), 1) << "day 2's own timer, not day 1's jump to step 2";
}

TEST_F(DayManagerTest, DayObjectsAreOnOnlyOnTheirDay) {
    GameObject* three = CreateObject("DayThree");
    GameObject* four = CreateObject("DayFour");
    GameObject* five = CreateObject("DayFive");
    GameObject* sixA = CreateObject("DaySixA");
    GameObject* sixB = CreateObject("DaySixB");
    days->dayThreeObject = Ref<GameObject>(three);
    days->dayFourObject = Ref<GameObject>(four);
    days->dayFiveObject = Ref<GameObject>(five);
    days->daySixObjects = {Ref<GameObject>(sixA), Ref<GameObject>(sixB)};
    // Runs on to day 8, so that each object is seen going off again after its day, not only coming
    // on.
    for (int d = 1; d <= 8; ++d) {
        days->SetDay(d);
        EXPECT_EQ(three->activeSelf(), d == 3) << d;
        EXPECT_EQ(four->activeSelf(), d == 4) << d;
        EXPECT_EQ(five->activeSelf(), d == 5) << d;
        EXPECT_EQ(sixA->activeSelf(), d == 6) << d;
        EXPECT_EQ(sixB->activeSelf(), d == 6) << d;
    }
    GameObject* lesson = CreateObject("Lesson");
    // The lesson objects follow no day: they start hidden here and are shown by an explicit call.
    lesson->SetActive(false);
    days->quarantineLessonObjects = {Ref<GameObject>(lesson)};
    days->ShowQuarantineLessonObjects();
    EXPECT_TRUE(lesson->activeSelf());
}

TEST_F(DayManagerTest, GrantOnlyOnDayThree) {
    for (int d = 1; d <= 7; ++d) days->SetDay(d);
    // The starting money of 1200 plus one grant, although seven days were set.
    EXPECT_EQ(data->Money(), 1200 + 2000);
    // The result below is 2000 and not 1999, so the -1 is not carried as a debt. It also shows
    // that setting day 3 again pays the grant again.
    data->SetMoney(-1);
    days->SetDay(3);
    EXPECT_EQ(data->Money(), 2000);
}

TEST_F(DayManagerTest, StoreAndLoadTheDay) {
    days->SetDay(6);
    days->StoreDay();
    EXPECT_EQ(data->GetEntry("Day"), "{\"day\":6}");
    // Moves away from the stored day, so that the 6 afterwards can only come from the entry.
    days->SetDay(2);
    days->LoadDay();
    EXPECT_EQ(days->Day(), 6);
    EXPECT_EQ(days->TutorialStep(), 0) << "a loaded day starts its tutorial again";

    data->saveData().entries.clear();
    // A second manager that has never had a day set, so the 1 cannot be left over from earlier
    // calls.
    auto* fresh = CreateObject("Other")->AddComponent<DayManager>();
    fresh->LoadDay();
    EXPECT_EQ(fresh->Day(), 1) << "no entry: day 1";
}
