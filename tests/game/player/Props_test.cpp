// The smaller interactive props: the bed, the quarantine lever, tool pickups, the flashlight
// with its lamp target and light spot, and the rotator.
#include "PlayerFixture.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/defense/DefensePC.h"
#include "game/flow/GameFlow.h"
#include "game/inspection/EvacuationComputer.h"
#include "game/player/Bed.h"
#include "game/player/Flashlight.h"
#include "game/player/LampTarget.h"
#include "game/player/LightSpot.h"
#include "game/player/QuarantineSwitch.h"
#include "game/player/Rotator.h"
#include "game/player/ToolPickup.h"
#include "game/survivors/Survivor.h"
#include "game/survivors/SurvivorSpawner.h"
#include "game/ui/HintPanel.h"
#include "game/ui/MarkerPool.h"
#include "game/ui/TaskMarker.h"

namespace gw::testing {
namespace {

// Adds two small builders to the shared player fixture. Both return raw pointers to components on
// objects created in the test world, so a pointer is good only as long as its object exists there.
class Props : public PlayerFixture {
protected:
    // Builds the panel in code and gives it a text child by hand, so the lever test can read the
    // shown message straight from messageText.
    HintPanel* Hints() {
        GameObject* go = CreateObject("HintPanel");
        auto* panel = go->AddComponent<HintPanel>();
        panel->messageText =
            Ref<Text>(CreateObject("messageText", go->transform())->AddComponent<Text>());
        return panel;
    }
    // A bare object with nothing but the Survivor component, enough to stand in the spawner's
    // queue or at its desk.
    Survivor* Someone(const std::string& name) {
        return CreateObject(name)->AddComponent<Survivor>();
    }
};

// The bed ends the day only when the day's survivors are all done and nothing else waits;
// each condition alone keeps it refusing.
TEST_F(Props, TheBedRefusesUnderEachOfItsConditions) {
    SetDay(2);
    auto* spawner = CreateObject("SurvivorSpawner")->AddComponent<SurvivorSpawner>();
    auto* defense = CreateObject("DefensePC")->AddComponent<DefensePC>();
    auto* evacuation = CreateObject("EvacuationComputer")->AddComponent<EvacuationComputer>();
    GameObject* bedObject = Instantiate("prefabs/Bed.json");
    ASSERT_NE(bedObject, nullptr);
    Bed* bed = bedObject->GetComponent<Bed>();
    Survivor* waiting = Someone("Waiting");
    Survivor* atDesk = Someone("AtDesk");

    // One condition that stops the bed. The reason serves twice, as the key RefusalKey must return
    // and as the text key the prompt is localized from; the name only labels failures.
    struct Case {
        const char* name;
        const char* reason;
        std::function<void()> set, undo;
    };
    // The lambdas capture the test's locals by reference and change the same spawner and
    // computers. Each undo must therefore put back exactly what its set changed, or the next case
    // would start with two conditions at once and no longer prove that one is enough.
    const Case cases[] = {
        {"someone queues", "BED_REFUSE_QUEUE",
         [&] { spawner->queue.push_back(Ref<Survivor>(waiting)); },
         [&] { spawner->queue.clear(); }},
        {"someone at the desk", "BED_REFUSE_QUEUE", [&] { spawner->SetCurrent(atDesk); },
         [&] { spawner->FinishCurrent(atDesk); }},
        {"no arrivals yet", "BED_REFUSE_QUEUE", [&] { spawner->arrivalsStarted = false; },
         [&] { spawner->arrivalsStarted = true; }},
        {"arrivals still to come", "BED_REFUSE_QUEUE",
         [&] {
             // The started flag is set again here so that this refusal comes from the arrivals
             // still ahead. With the flag false the bed would refuse as in the case before, under
             // the same key, and the two could not be told apart.
             spawner->PrepareDay();
             spawner->arrivalsStarted = true;
         },
         [&] {
             // Dropping both the routines and the profiles leaves no arrivals to come, while
             // arrivalsStarted stays true as the remaining cases need it.
             spawner->StopAllRoutines();
             spawner->profiles.clear();
         }},
        {"a liquidation pending", "BED_REFUSE_QUEUE", [&] { spawner->pendingLiquidations = 1; },
         [&] { spawner->pendingLiquidations = 0; }},
        {"the defense computer armed", "BED_REFUSE_DEFENSE", [&] { defense->SetArmed(true); },
         [&] { defense->SetArmed(false); }},
        {"the evacuation computer on", "BED_REFUSE_EVACUATION",
         [&] { evacuation->SetEnabled(true); }, [&] { evacuation->SetEnabled(false); }},
    };
    // The baseline: with arrivals started and nothing else waiting, the bed must be usable.
    // Without this check a bed that refuses for some other reason would pass the refusals in the
    // loop.
    spawner->arrivalsStarted = true;
    ASSERT_TRUE(bed->CanInteract());
    EXPECT_EQ(bed->RefusalHint(), "");
    for (const Case& c : cases) {
        c.set();
        EXPECT_FALSE(bed->CanInteract()) << c.name;
        EXPECT_EQ(bed->RefusalKey(), c.reason) << c.name;
        // The prompt says why instead of offering "Sleep".
        EXPECT_EQ(bed->GetHint(), GameUtils::Localize(c.reason)) << c.name;
        // Catches the two keys resolving to the same text, where the check above would pass
        // although the prompt still offered sleep.
        EXPECT_NE(bed->GetHint(), GameUtils::Localize("CONTEXT_BED")) << c.name;
        EXPECT_EQ(bed->RefusalHint(), bed->GetHint()) << c.name;
        int used = 0;
        bed->Used.AddListener([&] { ++used; });
        bed->Interact(nullptr);
        EXPECT_EQ(used, 0) << "a refused press does nothing: " << c.name;
        // The listener holds a reference to the counter, which dies with this pass of the loop.
        // Left in place, it would write to a dead variable at the bed's next successful use
        // further down.
        bed->Used.RemoveAllListeners();
        c.undo();
        EXPECT_TRUE(bed->CanInteract()) << "after " << c.name;
    }
    EXPECT_EQ(bed->GetHint(), GameUtils::Localize("CONTEXT_BED"));

    // Used, it closes the day: the fixed cost is booked, once. While the report is open the
    // bed refuses, and pressing it again books nothing more.
    auto* flow = data->gameObject()->AddComponent<GameFlow>();
    // The flow joins only after the loop, which strips every listener from the bed's Used event.
    // It runs without the full scene, since just a few objects exist here, and is disabled before
    // WireScene.
    flow->requireFullScene = false;
    flow->SetEnabled(false);
    flow->WireScene();
    data->SetMoney(1000);
    bed->Interact(nullptr);
    // The fixed cost is 150: 1000 - 150 = 850. A second booking would leave 700, and the ledger
    // count would read 2.
    EXPECT_EQ(data->Money(), 850);
    EXPECT_EQ(data->Ledger().at(LedgerCategory::BaseCost).count, 1);
    EXPECT_EQ(bed->RefusalKey(), "BED_REFUSE_DAY_CLOSED");
    bed->Interact(nullptr);
    // Called directly, past the bed, to show that the flow itself also turns down a second
    // closing.
    EXPECT_FALSE(flow->CloseDay()) << "a day closes once";
    EXPECT_EQ(data->Money(), 850);
    EXPECT_EQ(data->Ledger().at(LedgerCategory::BaseCost).count, 1);
    // The next morning's fresh ledger opens the day again.
    data->ResetLedger();
    EXPECT_TRUE(bed->CanInteract());
}

// Before day 3 the lever only says when it can be used; from day 3 it is pulled, lights the
// lamps, and swings back to be used again.
TEST_F(Props, TheQuarantineLeverBeforeAndFromDayThree) {
    HintPanel* hints = Hints();
    GameObject* go = Instantiate("prefabs/QuarantineSwitch.json");
    ASSERT_NE(go, nullptr);
    Frames(1);
    auto* lever = go->GetComponent<QuarantineSwitch>();
    Transform* arm = lever->lever.Get();
    // Kept before the first pull as the reference for later checks. Rotations are compared by the
    // absolute dot product because q and -q are the same rotation; above 0.99999 they differ by
    // about half a degree at most.
    const Quaternion rest = arm->localRotation();
    ASSERT_NEAR(QuarantineSwitch::LampAlpha(lever->lampA.Get()), QuarantineSwitch::kLampRestAlpha,
                1e-4f);

    for (int day : {1, 2}) {
        SetDay(day);
        ASSERT_TRUE(lever->CanInteract());
        lever->Interact(nullptr);
        EXPECT_TRUE(hints->MessageShown());
        EXPECT_EQ(hints->messageText->text, GameUtils::Localize("BASE_QUARANTINE_DAMPER_TUTORIAL"));
        EXPECT_FALSE(lever->busy);
        Run(1.f);
        EXPECT_GT(std::fabs(glm::dot(arm->localRotation(), rest)), 0.99999f) << "the lever stays";
        EXPECT_NEAR(QuarantineSwitch::LampAlpha(lever->lampB.Get()),
                    QuarantineSwitch::kLampRestAlpha, 1e-4f);
        // Four seconds after the press the message must be gone. That also gives the next pass,
        // and the day 3 check that no message appears, a hidden panel to start from.
        Run(3.f);
        EXPECT_FALSE(hints->MessageShown());
    }

    SetDay(3);
    lever->Interact(nullptr);
    EXPECT_TRUE(lever->busy);
    EXPECT_FALSE(lever->CanInteract());
    EXPECT_FALSE(hints->MessageShown());
    // Times add up from the pull: at 0.65 s the arm is down and both lamps are lit, at 1.55 s it
    // is still held, and at 2.35 s it is back at rest and usable.
    Run(0.65f);
    EXPECT_GT(std::fabs(glm::dot(arm->localRotation(), math::Euler(170, 0, 0))), 0.99999f);
    EXPECT_NEAR(QuarantineSwitch::LampAlpha(lever->lampA.Get()), 1.f, 1e-4f);
    EXPECT_NEAR(QuarantineSwitch::LampAlpha(lever->lampB.Get()), 1.f, 1e-4f);
    Run(0.9f);
    EXPECT_TRUE(lever->busy) << "held for a second";
    Run(0.8f);
    EXPECT_FALSE(lever->busy);
    EXPECT_GT(std::fabs(glm::dot(arm->localRotation(), rest)), 0.99999f);
    EXPECT_NEAR(QuarantineSwitch::LampAlpha(lever->lampA.Get()), QuarantineSwitch::kLampRestAlpha,
                1e-4f);
    EXPECT_TRUE(lever->CanInteract());
}

// A pickup points a task marker at itself; taken, it gives the marker back, goes away, and on
// day 2 at the lesson's step the tool moves the lesson on.
TEST_F(Props, AToolPickupIsTakenOnce) {
    Instantiate("ui/MarkerPool.json");
    auto* pool = MarkerPool::Existing();
    ASSERT_NE(pool, nullptr);
    GameObject* go = CreateObject("ToolPickup0");
    // Kept inactive until the tool index and the day are set, so that activation finds both in
    // place. The marker is then expected at once, with no frame run in between.
    go->SetActive(false);
    auto* pickup = go->AddComponent<ToolPickup>();
    pickup->toolIndex = 0;
    SetDay(2, 3);
    go->SetActive(true);
    ASSERT_NE(pickup->Marker(), nullptr);
    EXPECT_EQ(pickup->Marker()->Target(), go->transform());
    // Counted while the pickup holds its marker, so giving it back shows as exactly one more free.
    const int free = pool->FreeCount();
    ASSERT_TRUE(pickup->CanInteract());
    pickup->Interact(nullptr);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(pickup->Marker(), nullptr);
    EXPECT_EQ(pool->FreeCount(), free + 1);
    EXPECT_EQ(days->TutorialStep(), 4);

    // Another tool on another day leaves the lesson alone.
    GameObject* other = CreateObject("ToolPickup1");
    auto* second = other->AddComponent<ToolPickup>();
    second->toolIndex = 1;
    // Back to the same day and step at which tool 0 moved the lesson to 4, so a step still at 3
    // shows that tool 1 does not advance it.
    SetDay(2, 3);
    second->Interact(nullptr);
    EXPECT_EQ(days->TutorialStep(), 3);
    EXPECT_FALSE(other->activeSelf());
}

// The flashlight button cycles off, light, second colour with the lamp target; the lamp
// target puts the light spot on what the view meets within 3 m.
TEST_F(Props, FlashlightModesAndTheLightSpot) {
    Floor();
    SpawnPlayer();
    Settle();
    auto* flashlight = player->gameObject()->GetComponentInChildren<Flashlight>();
    ASSERT_NE(flashlight, nullptr);
    Light* beam = flashlight->light.Get();
    LampTarget* lamp = flashlight->lampTarget.Get();
    ASSERT_TRUE(beam && lamp);

    // The wall is centred at z 2.5 and 0.2 thick, so its near face lies at 2.5 - 0.1 = 2.4, where
    // the spot is expected later.
    GameObject* wall = Block("Wall", {0, 1.5f, 2.5f}, {4, 3, 0.2f});
    auto* surface = wall->AddComponent<MeshRenderer>();
    surface->primitive = "Box";
    Transform* spotPoint = Point("SpotPoint", {0, 0, 0});
    auto* spot = wall->AddComponent<LightSpot>();
    // The lamp target reaches this point through the spot: it moves the spot's target, and the
    // spot passes that position on to its material.
    spot->target = Ref<Transform>(spotPoint);
    lamp->spot = Ref<LightSpot>(spot);
    Frames(2);
    ASSERT_NE(spot->SpotMaterial(), nullptr);
    EXPECT_EQ(spot->SpotMaterial()->GetColor("_LightColor"), spot->colour);

    struct Mode {
        int mode;
        bool light, lamp;
        Color colour;
    };
    // The rows follow the button's order from mode 0, one press each, so they cannot be
    // rearranged. The colour in the last row is not compared, as the light is off.
    const Mode modes[] = {{1, true, false, flashlight->firstColour},
                          {2, true, true, flashlight->secondColour},
                          {0, false, false, flashlight->secondColour}};
    EXPECT_EQ(flashlight->mode, 0);
    EXPECT_FALSE(beam->enabled());
    for (const Mode& m : modes) {
        In().Press("flashlightButton");
        Frames(2);
        EXPECT_EQ(flashlight->mode, m.mode);
        EXPECT_EQ(beam->enabled(), m.light) << m.mode;
        EXPECT_EQ(lamp->enabled(), m.lamp) << m.mode;
        if (m.light) {
            EXPECT_EQ(beam->color, m.colour);
        }
        if (m.mode == 2) {
            // The view meets the wall 2.4 m ahead at eye height.
            Run(0.1f);
            EXPECT_NEAR(spotPoint->position().z, 2.4f, 0.02f);
            EXPECT_NEAR(spotPoint->position().y, 1.9f + 0.1f, 0.05f);
            const Vector4 sent = spot->SpotMaterial()->GetVector("_LightPosition");
            EXPECT_NEAR(sent.z, spotPoint->position().z, 1e-3f);
            EXPECT_EQ(sent.w, 0.f);
            EXPECT_EQ(spot->SpotMaterial()->GetFloat("_LightRadius"), spot->radius);
            // Out of reach: the spot stays where it was.
            wall->transform()->SetPosition({0, 1.5f, 3.5f});
            // Brings the physics scene up to date with the moved wall. Its near face is now at 3.5
            // - 0.1 = 3.4, beyond the 3 m reach.
            Physics::SyncTransforms();
            Run(0.2f);
            EXPECT_NEAR(spotPoint->position().z, 2.4f, 0.02f);
        }
    }
    EXPECT_LT(math::Distance(spotPoint->position(), lamp->transform()->position()), 1e-4f)
        << "back at the lamp";

    // With isEnabled false the press must be ignored; otherwise the mode would go from 0 to 1.
    flashlight->isEnabled = false;
    In().Press("flashlightButton");
    Frames(2);
    EXPECT_EQ(flashlight->mode, 0);
}

// The light spot sends its target at most every minInterval, and only when it moved.
TEST_F(Props, TheLightSpotThrottlesItsUpdates) {
    GameObject* go = CreateObject("Surface");
    go->AddComponent<MeshRenderer>()->primitive = "Quad";
    Transform* target = Point("Target", {1, 2, 3});
    auto* spot = go->AddComponent<LightSpot>();
    spot->target = Ref<Transform>(target);
    spot->minInterval = 0.1f;
    Frames(1);
    Material* m = spot->SpotMaterial();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetVector("_LightPosition"), Vector4(1, 2, 3, 0));
    EXPECT_EQ(m->GetFloat("_LightFalloff"), spot->falloff);
    target->SetPosition({4, 2, 3});
    // The first position went out on the frame before, so these two frames fall within the 0.1 s
    // interval and the material must keep x at 1. The run after them passes the interval and lets
    // 4 through.
    Frames(2);
    EXPECT_EQ(m->GetVector("_LightPosition").x, 1.f) << "too soon";
    Run(0.1f);
    EXPECT_EQ(m->GetVector("_LightPosition").x, 4.f);
    // The target stays where it is, so this shows a changed radius reaching the material without a
    // move, once the interval has passed.
    spot->radius = 3.f;
    Run(0.15f);
    EXPECT_EQ(m->GetFloat("_LightRadius"), 3.f);
    EXPECT_NE(go->GetComponent<MeshRenderer>()->sharedMaterials[0].get(), nullptr);
}

TEST_F(Props, TheRotatorTurnsSteadily) {
    GameObject* go = CreateObject("Fan");
    auto* rotator = go->AddComponent<Rotator>();
    rotator->speed = 90.f;
    Run(1.f);
    EXPECT_NEAR(go->transform()->localEulerAngles().y, 90.f, 0.1f);
    // In all 4.05 s at 90 degrees a second make 364.5 degrees. Past the full turn the count starts
    // over, leaving about 4.5, which the object's own wrapped angle must match.
    Run(3.05f);
    EXPECT_LT(rotator->accumulated, 10.f) << "counted again after a full turn";
    EXPECT_NEAR(math::WrapAngle(go->transform()->localEulerAngles().y), rotator->accumulated, 0.2f);
}

}  // namespace
}  // namespace gw::testing
