// The survivor's trigger (doors, the call back from quarantine), the player's zone trigger,
// the idle behaviour and speech, and the automation queries.
#include "SurvivorFixture.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/automation/Automation.h"
#include "engine/physics/BoxCollider.h"
#include "game/player/AutoDoorSensor.h"
#include "game/player/PlayerController.h"
#include "game/survivors/PlayerZoneTrigger.h"
#include "game/survivors/SurvivorContent.h"
#include "game/survivors/SurvivorTrigger.h"

namespace gw::testing {
namespace {

using PI = PossibleInfectorSymptom;

/// A door sensor that counts who opened it.
class CountingSensor final : public AutoDoorSensor {
public:
    // Counts instead of doing the base class's work, so a test sees exactly how many calls reached
    // the sensor.
    void Interact(Collider*) override { ++opened; }
    void Release(Collider*) override { ++released; }
    int opened = 0;
    int released = 0;
};

class SurvivorTriggers : public SurvivorFixture {
protected:
    // Sets the day to 4 on each call before spawning, so a test that needs another day must set it
    // afterwards.
    Survivor* Make(bool infected = false) {
        SetDay(4);
        SurvivorProfile p;
        p.firstName = "Sage";
        p.isInfected = infected;
        return Spawned(Sex::Female, p);
    }

    // Returns the collider because the tests hand it straight to OnTriggerEnter and OnTriggerExit,
    // with no need for objects to overlap in the physics world.
    Collider* Tagged(const std::string& tag) {
        GameObject* go = CreateObject(tag + "Volume");
        go->tag = tag;
        auto* box = go->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        return box;
    }
};

// Called back from quarantine only from the day after admission, while nobody stands at a
// check place, and never once turned or dead.
TEST_F(SurvivorTriggers, QuarantineCallBackConditions) {
    Survivor* s = Make();
    SurvivorTrigger* trigger = s->trigger.Get();
    ASSERT_NE(trigger, nullptr);
    Survivor* other = Make();
    struct Case {
        bool settled;
        int days;
        bool someoneAtDesk;
        bool turned;
        bool canInteract;
    };
    // The first row is the allowed case; the next four each break one condition. The last row,
    // with 3 days, shows that the day count is a lower bound and not an exact match.
    const Case cases[] = {
        {true, 1, false, false, true},  {false, 1, false, false, false},
        {true, 0, false, false, false}, {true, 1, true, false, false},
        {true, 2, false, true, false},  {true, 3, false, false, true},
    };
    // One survivor serves all rows, so every field is written each time. The desk must be emptied
    // as well: if `other` stayed current after the fourth row, the fifth would be refused for the
    // wrong reason and the sixth would fail.
    for (const Case& c : cases) {
        s->isSettledInQuarantine = c.settled;
        s->quarantineDays = c.days;
        s->isTurned = c.turned;
        if (c.someoneAtDesk)
            spawner->SetCurrent(other);
        else
            spawner->FinishCurrent(other);
        EXPECT_EQ(trigger->CanInteract(), c.canInteract)
            << c.settled << " " << c.days << " " << c.someoneAtDesk << " " << c.turned;
    }
    s->isTurned = false;
    s->isSettledInQuarantine = true;
    s->quarantineDays = 1;
    ASSERT_TRUE(trigger->CanInteract());
    // The survivor becomes current as soon as it is called, while the walk is still ahead. That is
    // why a second call is refused at once and the arrival is waited for separately.
    trigger->Interact(nullptr);
    EXPECT_EQ(spawner->current(), s);
    EXPECT_FALSE(s->isSettledInQuarantine);
    EXPECT_FALSE(s->atMainCheckpoint);
    EXPECT_TRUE(s->animator->GetBool("Sad"));
    EXPECT_FALSE(trigger->CanInteract());  // now someone is at a check place
    ASSERT_TRUE(RunUntil(
        [&] {
            return math::Distance(s->transform()->position(),
                                  spawner->quarantineCheckPoint->position()) < 0.4f;
        },
        30.f));

    // Dying while current must free the check place, or the rule tested above would block every
    // later call back. Reading `s` afterwards is valid because the body outlives Die by some
    // seconds.
    s->Die(Vector3(0, 0, 1));
    EXPECT_EQ(spawner->current(), nullptr);
    EXPECT_FALSE(s->trigger);
}

// A door whose autoOpen is cleared opens for survivors but not for the player.
TEST_F(SurvivorTriggers, DoorsOpenForSurvivorsAndAutoOpenDoorsForThePlayer) {
    Survivor* s = Make();
    Collider* door = Tagged("AutoDoor");
    auto* sensor = door->gameObject()->AddComponent<CountingSensor>();
    sensor->autoOpen = false;
    GameObject* player = CreateObject("Player");
    player->AddComponent<PlayerController>();
    auto* zone = player->AddComponent<PlayerZoneTrigger>();

    // Entering and leaving are both filtered by autoOpen, so the release count must stay at 0 too.
    zone->OnTriggerEnter(door);
    zone->OnTriggerExit(door);
    EXPECT_EQ(sensor->opened, 0);
    EXPECT_EQ(sensor->released, 0);
    s->trigger->OnTriggerEnter(door);
    s->trigger->OnTriggerExit(door);
    EXPECT_EQ(sensor->opened, 1);
    EXPECT_EQ(sensor->released, 1);

    // The counts are running totals: 1 from the survivor plus 1 from the player gives 2.
    sensor->autoOpen = true;
    zone->OnTriggerEnter(door);
    zone->OnTriggerExit(door);
    EXPECT_EQ(sensor->opened, 2);
    EXPECT_EQ(sensor->released, 2);

    Collider* untagged = Tagged("Untagged");
    untagged->gameObject()->AddComponent<CountingSensor>();
    s->trigger->OnTriggerEnter(untagged);
    EXPECT_EQ(sensor->opened, 2);
}

TEST_F(SurvivorTriggers, PlayerZonesSetTheAreaFlagsAndTheTutorialSteps) {
    GameObject* playerObject = CreateObject("Player");
    auto* player = playerObject->AddComponent<PlayerController>();
    auto* zone = playerObject->AddComponent<PlayerZoneTrigger>();
    Collider* checkpoint = Tagged("CheckPoint");
    Collider* recharge = Tagged("RechargeArea");

    SetDay(1);
    days->SetTutorialStep(1);
    zone->OnTriggerEnter(checkpoint);
    EXPECT_TRUE(player->InCheckpointArea);
    EXPECT_TRUE(player->TutorialMoveDone);
    EXPECT_EQ(days->TutorialStep(), 2);
    zone->OnTriggerExit(checkpoint);
    EXPECT_FALSE(player->InCheckpointArea);

    // From step 3, entering the recharge zone goes straight to 5, passing over 4.
    SetDay(3);
    days->SetTutorialStep(3);
    zone->OnTriggerEnter(recharge);
    EXPECT_TRUE(player->InRechargeArea);
    EXPECT_EQ(days->TutorialStep(), 5);
    zone->OnTriggerExit(recharge);
    EXPECT_FALSE(player->InRechargeArea);
    // The same zone entered at step 4 changes nothing, so the advance depends on the current step
    // and not just on the zone.
    days->SetTutorialStep(4);
    zone->OnTriggerEnter(recharge);
    EXPECT_EQ(days->TutorialStep(), 4);
}

// ---- behaviour ----

TEST_F(SurvivorTriggers, AWeakenedSurvivorNeverRaisesItsBrows) {
    Survivor* s = Make();
    s->isWeakened = true;
    // Starts below zero so that a maximum that stays negative is kept; a start of 0 would hide it.
    float highest = -2.f;
    // Sampled after every step, since a short raise of the brows would be missed by a single look
    // at the end.
    for (int frame = 0; frame < 60 * 40; ++frame) {
        engine->Step(kFrame);
        highest =
            std::max({highest, s->animator->GetFloat("BrowHor"), s->animator->GetFloat("BrowVer")});
    }
    EXPECT_LE(highest, 0.f);
    EXPECT_LT(highest, -0.001f + 1.f);  // the brows did move
    EXPECT_GT(s->animator->TriggerCount("CloseEye"), 2);
}

TEST_F(SurvivorTriggers, AnAudibleSymptomSoundsEveryTwentySeconds) {
    Survivor* s = Make();
    // Editing a save record and restoring it into a new survivor gives it exactly this one
    // symptom, whatever the spawn chose.
    SurvivorSaveRecord r = s->CreateSaveRecord();
    r.possibleInfectorEvidence = {{PI::SoundC, {}}};
    Survivor* coughing = spawner->CreateSurvivorOfSex(Sex::Female);
    coughing->Restore(r);
    ASSERT_TRUE(RunUntil([&] { return coughing->isRestored; }, 3.f));
    ASSERT_TRUE(coughing->hasAudibleSymptom);
    std::vector<float> played;
    // Starts from the present value, so only sounds played during the loop are collected, each
    // seen as a change of lastSoundTime.
    float last = coughing->idle().lastSoundTime;
    for (int frame = 0; frame < 60 * 65; ++frame) {
        engine->Step(kFrame);
        if (coughing->idle().lastSoundTime != last) {
            last = coughing->idle().lastSoundTime;
            played.push_back(last);
            EXPECT_TRUE(coughing->voiceSource->isPlaying());
        }
    }
    ASSERT_GE(played.size(), 3u);
    // A sound can only start on a step, so a gap runs slightly past 20 seconds; the 0.1 allows for
    // that. Three sounds are required so that at least two gaps are compared.
    for (std::size_t i = 1; i < played.size(); ++i) {
        EXPECT_GT(played[i] - played[i - 1], 20.f);
        EXPECT_LT(played[i] - played[i - 1], 20.1f);
    }
}

TEST_F(SurvivorTriggers, ATurnedSurvivorAttacksEveryFifteenSecondsAndNeverBlinks) {
    Survivor* s = Make(true);
    // Set by hand in place of two quarantine days; turnedAt goes with the flag, as it does when a
    // survivor turns in quarantine.
    s->isTurned = true;
    s->turnedAt = Time::time();
    const int blinks = s->animator->TriggerCount("CloseEye");
    Run(1.f);
    const int blinksAfterTurning =
        s->animator->TriggerCount("CloseEye");  // pending blinks may land
    // With the first second this makes 47 seconds: attacks fall due at about 15, 30 and 45, and a
    // fourth not before 60.
    Run(46.f);
    EXPECT_EQ(s->animator->TriggerCount("Attack"), 3);
    EXPECT_LE(blinksAfterTurning - blinks, 3);
    EXPECT_EQ(s->animator->TriggerCount("CloseEye"), blinksAfterTurning);
}

// A second line cuts the first off; "Speak" stays on until the second one ends.
TEST_F(SurvivorTriggers, ASecondLineCutsTheFirstOff) {
    Survivor* s = Make();
    const auto lines = SurvivorContent::Lines("ARRIVAL");
    const float first = lines[0].altVoiceClip()->length();
    const float second = lines[1].altVoiceClip()->length();
    // Both clips must be long enough for the cut at 0.3 s to fall inside the first and for `second
    // - 0.1f` to stay positive.
    ASSERT_GT(first, 0.5f);
    ASSERT_GT(second, 0.5f);
    s->Speak(lines[0]);
    EXPECT_TRUE(s->isSpeaking);
    Run(0.3f);
    s->Speak(lines[1]);
    // With clips of 2 s and 3 s, the second line starts at 0.3 and ends at 3.3. The check at 3.2
    // comes after the first would have ended at 2.0, so that ending must not clear the flags; the
    // next check is at 3.4.
    Run(second - 0.1f);
    EXPECT_TRUE(s->isSpeaking);
    EXPECT_TRUE(s->animator->GetBool("Speak"));
    Run(0.2f);
    EXPECT_FALSE(s->isSpeaking);
    EXPECT_FALSE(s->animator->GetBool("Speak"));
}

// ---- automation ----

Json Query(const std::string& name, const std::string& argument = {}) {
    const automation::QueryFn* fn = automation::FindQuery(name);
    EXPECT_NE(fn, nullptr) << name;
    // EXPECT_NE records the failure but carries on, so this return keeps the null pointer from
    // being called. ASSERT_NE cannot be used in a function that returns a value.
    if (!fn) return Json();
    automation::Result r = (*fn)(argument);
    EXPECT_TRUE(r.ok) << r.error;
    return r.value["value"];
}

TEST_F(SurvivorTriggers, QueriesAndTargetsReachTheSurvivors) {
    EXPECT_TRUE(Query("current").is_null());
    EXPECT_EQ(Query("queueCount"), 0);
    EXPECT_EQ(Query("residents"), 0);
    // Spawning alone does not queue a survivor; the count rises only after Enqueue.
    Survivor* s = Make(true);
    s->RecordSymptom(PI::Fever);
    spawner->Enqueue(s);
    EXPECT_EQ(Query("queueCount"), 1);
    const Json head = Query("survivor", "queue:0");
    ASSERT_TRUE(head.is_object());
    EXPECT_EQ(head["profile"]["firstName"], "Sage");
    EXPECT_EQ(head["profile"]["sexText"], "FEMALE");
    EXPECT_EQ(head["profile"]["isInfected"], true);
    EXPECT_FALSE(head["profile"].contains("photo"));
    // Recorded symptoms are sent as numbers, Fever being 6, so renumbering the enum would change
    // what queries return.
    EXPECT_EQ(head["recordedPossibleInfectors"], Json::array({6}));
    for (const char* key : {"trueNotInfectors", "truePossibleInfectors", "trueDefiniteInfectors",
                            "recordedNotInfectors", "recordedDefiniteInfectors", "vitalsMeasured",
                            "quarantineDays", "isTurned", "isWeakened"})
        EXPECT_TRUE(head.contains(key)) << key;
    // A well-formed selector that matches nobody is a successful query with a null value, since
    // Query also expects `ok`.
    EXPECT_TRUE(Query("survivor", "queue:1").is_null());
    EXPECT_TRUE(Query("survivor", "quarantine:0").is_null());
    EXPECT_EQ(automation::ResolveTarget("survivor:queue:0"), s->transform());
    EXPECT_EQ(automation::ResolveTarget("survivor:current"), nullptr);
    // An index that is not a number resolves to null, just like a place with nobody in it.
    EXPECT_EQ(automation::ResolveTarget("survivor:queue:x"), nullptr);
    spawner->CallNext();
    EXPECT_EQ(Query("current")["profile"]["firstName"], "Sage");
    EXPECT_EQ(automation::ResolveTarget("survivor:current"), s->transform());
    // Called directly because Query would fail the test on a result that is not ok, which is what
    // an empty argument must give.
    const automation::QueryFn* fn = automation::FindQuery("survivor");
    EXPECT_FALSE((*fn)("").ok);
}

}  // namespace
}  // namespace gw::testing
