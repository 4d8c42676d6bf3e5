// The lessons of the first days as the real game scene plays them: the day manager only tells
// that a lesson is due, and the game flow's wiring does the rest.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/UI.h"
#include "game/days/DayManager.h"
#include "game/flow/GameFlow.h"
#include "game/player/PlayerController.h"
#include "game/survivors/BaseResidents.h"
#include "game/survivors/Survivor.h"
#include "game/survivors/SurvivorSpawner.h"
#include "tests/game/ui/PlayedScene.h"

using namespace gw;

namespace {

using LessonsInTheGame = gw::testing::PlayedScene;

TEST_F(LessonsInTheGame, EachDueLessonReachesWhatItTeachesWith) {
    struct Case {
        const char* label;
        std::function<void(DayManager&)> act;
        std::function<bool()> done;
        float within;  // seconds
    };
    Survivor* held = nullptr;
    const Case cases[] = {
        {"day 1: a player already at the checkpoint skips the walk",
         [](DayManager& days) {
             PlayerController::Existing()->TutorialMoveDone = true;
             days.SetDay(1);
         },
         [] { return DayManager::Existing()->TutorialStep() == 2; }, 30.f},
        {"day 2: the first survivor in quarantine is marked",
         [&held](DayManager& days) {
             held = SurvivorSpawner::Existing()->CreateSurvivorOfSex(Sex::Female);
             ASSERT_NE(held, nullptr);
             BaseResidents::Existing()->AdmitToQuarantine(held);
             days.SetDay(2);
         },
         [&held] { return held && held->hudMarker.Get() != nullptr; }, 2.f},
        {"day 3: the bed lesson lets a day without arrivals end",
         [this](DayManager& days) {
             // Days 2 and 3 begun as the bed would begin them; day 3 brings nobody.
             GameFlow::Existing()->StartNewDay(false);
             GameFlow::Existing()->StartNewDay(false);
             ASSERT_EQ(days.Day(), 3);
             RunUntil([] { return false; }, 2.f);
             ASSERT_FALSE(SurvivorSpawner::Existing()->arrivalsStarted);
             days.SetTutorialStep(9);
         },
         // At once: survivors still on their way from day 1 would start arrivals later.
         [] { return SurvivorSpawner::Existing()->arrivalsStarted; }, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Boot();
        DayManager* days = DayManager::Existing();
        ASSERT_NE(days, nullptr);
        c.act(*days);
        EXPECT_TRUE(RunUntil(c.done, c.within));
    }
}

}  // namespace
