// The verdict routes and their money, quarantine days, deaths.
#include "SurvivorFixture.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

namespace gw::testing {
namespace {

using NI = NotInfectorSymptom;

class SurvivorRoutes : public SurvivorFixture {
protected:
    /// A survivor of day 4: marks and colours, but never a bag.
    Survivor* Make(bool infected, Sex sex = Sex::Male, const Vector3& at = {0, 0, 1}) {
        SetDay(4);
        SurvivorProfile p;
        p.firstName = "Drew";
        p.age = 28;
        p.isInfected = infected;
        Survivor* s = Spawned(sex, p, at);
        EXPECT_FALSE(s->CarriesLuggage());
        return s;
    }

    /// Steps until the walk ends (the animator's "Speed" drops to 0); the game time then.
    double UntilArrived(Survivor* s, float seconds = 30.f) {
        Ref<Animator> anim = s->animator;
        bool walked = false;
        const double end = Time::timeAsDouble() + seconds;
        while (Time::timeAsDouble() < end) {
            engine->Step(kFrame);
            if (!anim) return -1.0;
            const float speed = anim->GetFloat("Speed");
            if (speed > 0.f) walked = true;
            if (walked && speed == 0.f) return Time::timeAsDouble();
        }
        return -1.0;
    }

    Color SkinOf(Survivor* s) {
        return s->ChosenPart(BodySlot::Body)->MarkMaterial()->GetColor("_BaseColor");
    }
};

// Liquidation books when the route ends: 2 s after arriving, -1300 for a healthy survivor,
// +900 for an infected one (the truth decides, not what was recorded).
TEST_F(SurvivorRoutes, LiquidationBooksTwoSecondsAfterArrival) {
    struct Case {
        bool infected;
        LedgerCategory type;
        int amount;
    };
    for (const Case& c : {Case{false, LedgerCategory::KillPenalty, -1300},
                          Case{true, LedgerCategory::LiquidationReward, 900}}) {
        StartEngine(3);
        Survivor* s = Make(c.infected);
        Ref<Survivor> ref(s);
        s->RecordSymptom(DefiniteInfectorSymptom::MarkB);
        const int money = data->Money();
        s->SendToLiquidation();
        EXPECT_TRUE(s->boundForLiquidation);
        EXPECT_TRUE(spawner->HasPendingLiquidation());
        const double arrived = UntilArrived(s);
        ASSERT_GT(arrived, 0.0);
        EXPECT_LT(math::Distance(s->transform()->position(), spawner->liquidationPoint->position()),
                  0.5f);
        Run(1.9f);
        EXPECT_EQ(LedgerCount(c.type), 0);
        EXPECT_TRUE(ref);
        Run(0.2f);
        EXPECT_EQ(LedgerAmount(c.type), c.amount);
        EXPECT_EQ(LedgerCount(c.type), 1);
        EXPECT_EQ(data->Money(), money + c.amount);
        EXPECT_FALSE(spawner->HasPendingLiquidation());
        EXPECT_FALSE(ref);  // gone at the end of its route
    }
}

TEST_F(SurvivorRoutes, ShootingOnTheWayToLiquidationBooksOnce) {
    Survivor* s = Make(false);
    s->SendToLiquidation();
    Run(0.5f);
    s->Shoot(Vector3(0, 0, 1));
    EXPECT_EQ(LedgerAmount(LedgerCategory::KillPenalty), -1300);
    EXPECT_EQ(spawner->pendingLiquidations, 0);
    EXPECT_TRUE(s->isDead);
    s->Shoot(Vector3(0, 0, 1));  // a second death is ignored
    Run(6.f);
    EXPECT_EQ(LedgerCount(LedgerCategory::KillPenalty), 1);
    EXPECT_EQ(spawner->pendingLiquidations, 0);
}

// The block pays at once, before the survivor walks to its resting place.
TEST_F(SurvivorRoutes, TheBlockBooksAtOnceThenWalksToARestingPlace) {
    Survivor* s = Make(false);
    const Vector3 start = s->transform()->position();
    s->SendToBlock();
    EXPECT_EQ(LedgerAmount(LedgerCategory::MoveToBlock), 350);
    EXPECT_EQ(LedgerCount(LedgerCategory::MoveToBlock), 1);
    EXPECT_EQ(s->transform()->position(), start);
    ASSERT_GE(s->bedIndex, 0);
    EXPECT_EQ(s->housingNumber, -1);  // no bed building has room: still a resident
    EXPECT_TRUE(block->placeTaken[s->bedIndex]);
    ASSERT_GT(UntilArrived(s), 0.0);
    EXPECT_LT(
        math::Distance(s->transform()->position(), block->restingPlaces[s->bedIndex]->position()),
        0.5f);
    EXPECT_FALSE(s->animator->GetBool("Sad"));
}

// In quarantine an infected survivor takes the infected skin after one day start and turns
// after the second; a healthy one only counts days.
TEST_F(SurvivorRoutes, QuarantineColourAfterOneDayTurningAfterTwo) {
    Survivor* sick = Make(true, Sex::Male, {-1, 0, 1});
    Survivor* well = Make(false, Sex::Female, {1, 0, 1});
    for (Survivor* s : {sick, well}) s->SendToQuarantine();
    ASSERT_TRUE(
        RunUntil([&] { return sick->isSettledInQuarantine && well->isSettledInQuarantine; }, 40.f));
    EXPECT_LT(math::Distance(sick->transform()->position(), spawner->quarantineArea->position()),
              3.f);
    const Color wellSkin = SkinOf(well);
    for (Survivor* s : {sick, well}) s->AdvanceQuarantineDay();
    EXPECT_EQ(SkinOf(sick), spawner->infectedSkinColour);
    EXPECT_FALSE(sick->isTurned);
    for (Survivor* s : {sick, well}) s->AdvanceQuarantineDay();
    EXPECT_TRUE(sick->isTurned);
    EXPECT_TRUE(sick->animator->GetBool("Zombie"));
    EXPECT_EQ(sick->turnedAt, Time::time());
    EXPECT_EQ(well->quarantineDays, 2);
    EXPECT_FALSE(well->isTurned);
    EXPECT_EQ(SkinOf(well), wellSkin);

    // After loading, the same look comes back without counting a day.
    SurvivorSaveRecord record = sick->CreateSaveRecord();
    Survivor* back = spawner->CreateSurvivorOfSex(Sex::Male);
    back->Restore(record);
    ASSERT_TRUE(RunUntil([back] { return back->isRestored; }, 3.f));
    EXPECT_EQ(back->quarantineDays, 2);
    EXPECT_TRUE(back->animator->GetBool("Zombie"));
    EXPECT_EQ(SkinOf(back), spawner->infectedSkinColour);
}

TEST_F(SurvivorRoutes, UnsettledSurvivorsDoNotCountQuarantineDays) {
    Survivor* s = Make(true);
    s->AdvanceQuarantineDay();
    EXPECT_EQ(s->quarantineDays, 0);
}

// The day-one tutorial survivor (a flushed face) recovers at the start of day 2.
TEST_F(SurvivorRoutes, TheTutorialFaceRecoversOnDayTwo) {
    SetDay(1);
    spawner->tutorialFirstSurvivor = true;
    SurvivorProfile p;
    Survivor* s = Spawned(Sex::Female, p);
    ASSERT_EQ(s->TrueNotInfectors(), std::vector<NI>{NI::FaceTint});
    Material* face = s->ChosenPart(BodySlot::Head)->MarkMaterial();
    EXPECT_EQ(face->GetColor("_BaseColor"), spawner->faceColour);
    s->SendToQuarantine();
    ASSERT_TRUE(RunUntil([s] { return s->isSettledInQuarantine; }, 40.f));
    SetDay(2);
    s->AdvanceQuarantineDay();
    EXPECT_TRUE(s->TrueNotInfectors().empty());
    EXPECT_TRUE(s->NotInfectorEvidenceList().empty());
    EXPECT_EQ(face->GetColor("_BaseColor"), Color::White());
}

TEST_F(SurvivorRoutes, DeathRaisesRemovedOnceAndTheBodyGoesAfterFiveSeconds) {
    Survivor* s = Make(false);
    Ref<Survivor> ref(s);
    int removed = 0;
    s->Removed.AddListener([&](Survivor* who) {
        EXPECT_EQ(who, s);
        ++removed;
    });
    s->Die(Vector3(0, 0, 1));
    s->Die(Vector3(0, 0, 1));
    EXPECT_EQ(removed, 1);
    EXPECT_TRUE(s->isDead);
    EXPECT_FALSE(s->trigger);
    EXPECT_FALSE(s->agent->enabled());
    EXPECT_FALSE(s->ragdollBodies.front()->isKinematic());
    Run(4.9f);
    EXPECT_TRUE(ref);
    Run(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(SurvivorRoutes, CollapseKeepsTheBodyAndRaisesNothing) {
    Survivor* s = Make(false);
    Ref<Survivor> ref(s);
    int removed = 0;
    s->Removed.AddListener([&](Survivor*) { ++removed; });
    s->isSettledInQuarantine = true;
    s->Collapse();
    EXPECT_TRUE(s->isDead);
    EXPECT_FALSE(s->isSettledInQuarantine);
    Run(6.f);
    EXPECT_TRUE(ref);
    EXPECT_EQ(removed, 0);
}

// Called to the desk: walks to the check place, puts down a bag on the way, gives the
// tablet this survivor; the queue's head was dequeued.
TEST_F(SurvivorRoutes, CalledSurvivorPutsItsBagDownAndStandsAtTheDesk) {
    Survivor* s = Make(false, Sex::Female, {0, 0, 8});
    SurvivorSaveRecord r = s->CreateSaveRecord();
    r.notInfectorEvidence.push_back({NI::CarriesLuggage, {}});
    r.ordinaryItemIds = {0, 2};
    Survivor* carrier = spawner->CreateSurvivorOfSex(Sex::Female);
    carrier->Restore(r);
    ASSERT_TRUE(RunUntil([carrier] { return carrier->isRestored; }, 3.f));
    spawner->Enqueue(carrier);
    spawner->CallNext();
    EXPECT_TRUE(carrier->atMainCheckpoint);
    ASSERT_TRUE(RunUntil([&] { return carrier->luggage->CanInteract(); }, 30.f));
    EXPECT_EQ(carrier->luggage->transform()->parent(),
              base->ConfiscationGridAt(0)->dropTransform.Get());
    ASSERT_TRUE(RunUntil(
        [&] {
            return math::Distance(carrier->transform()->position(),
                                  spawner->mainCheckPoint->position()) < 0.4f;
        },
        30.f));

    // A verdict: the bag is closed if it was left open, then taken back.
    carrier->luggage->Interact(nullptr);
    Run(0.6f);
    ASSERT_TRUE(carrier->luggage->isOpen);
    spawner->FinishCurrent(carrier);
    carrier->SendToBlock();
    ASSERT_TRUE(RunUntil(
        [&] { return carrier->luggage->transform()->parent() == carrier->carryPoint.Get(); },
        30.f));
    EXPECT_FALSE(carrier->luggage->isOpen);
    EXPECT_FALSE(carrier->luggage->CanInteract());
}

}  // namespace
}  // namespace gw::testing
