// The equipment: the switch sequence and its delays, selection rules, the use, reload and
// support buttons, the barrage, and the save record.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "InspectionFixture.h"
#include "engine/automation/Automation.h"
#include "engine/io/Json.h"
#include "game/inspection/EquipmentManager.h"
#include "game/inspection/RapidTestKit.h"
#include "game/inspection/Tool.h"
#include "game/ui/CheckpointHud.h"
#include "game/ui/HudButton.h"
#include "game/ui/ToolSlotButton.h"

namespace gw::testing {
namespace {

/// A tool that notes when each of its operations ran (and can refuse a use).
class RecordingTool final : public Tool {
    GW_COMPONENT(RecordingTool)
public:
    // Checked before the base rule in CanUse, so a test can force a refusal, while false still
    // leaves the decision to Tool.
    bool refuse = false;
    // Operation name to the time it ran; one name can have several entries, and a multimap keeps
    // equal keys in the order they were added.
    std::multimap<std::string, float> calls;

    bool CanUse() override { return !refuse && Tool::CanUse(); }
    // Like the other forwarding overrides, it notes the call first and then runs the real
    // operation, so poses, hiding and the busy flag behave as in the game.
    void UseStart() override {
        Note("UseStart");
        Tool::UseStart();
    }
    void UseEnd() override {
        Note("UseEnd");
        Tool::UseEnd();
    }
    void Equip() override {
        Note("Equip");
        Tool::Equip();
    }
    void Unequip() override {
        Note("Unequip");
        Tool::Unequip();
    }
    // Just recorded, not passed on to Tool::Reload, so the test sees whether the button's call
    // arrived and nothing more.
    void Reload() override { Note("Reload"); }

    int Count(const std::string& op) const { return static_cast<int>(calls.count(op)); }
    /// When the operation last ran, or -1.
    float LastTime(const std::string& op) const {
        float last = -1.f;
        // Entries with equal keys come in insertion order, so the last one in the range is the
        // latest call.
        for (auto [it, end] = calls.equal_range(op); it != end; ++it) last = it->second;
        return last;
    }

private:
    // Time::time() stands still between steps, so an operation run directly by a test's call
    // carries the same time the test read just before it.
    void Note(const std::string& op) { calls.emplace(op, Time::time()); }
};

// Puts recording tools in slots 0, 1, 2 and 5 and a real test kit in its own slot. Slot 5 serves
// as the weapon; slots such as 3, 6 and 8 stay empty for the tests that select them.
class EquipmentTest : public InspectionFixture {
protected:
    void SetUp() override {
        InspectionFixture::SetUp();
        GameObject* holder = CreateObject("ToolHolder", camera->transform());
        equipment = CreateObject("EquipmentManager")->AddComponent<EquipmentManager>();
        // Set before the step below, because a tool that registers is parented to this holder.
        equipment->toolHolder = Ref<Transform>(holder->transform());
        for (int slot : {0, 1, 2, 5}) tools[slot] = MakeTool(slot);
        GameObject* kitObject = CreateObject("RapidTestKit");
        kit = kitObject->AddComponent<RapidTestKit>();
        kit->slotIndex = EquipmentManager::kTestKitSlot;
        Step();  // tools register on their first frame
    }

    // The poses are filled in before the tool's first frame, when it registers and takes the
    // stowed one. Held and stowed positions differ, so a test can tell from the position which
    // pose the tool has reached.
    RecordingTool* MakeTool(int slot) {
        GameObject* go = CreateObject("Tool" + std::to_string(slot));
        auto* tool = go->AddComponent<RecordingTool>();
        tool->slotIndex = slot;
        tool->heldPosition = {0.2f, -0.2f, 0.4f};
        tool->stowedPosition = {0.2f, -0.6f, 0.3f};
        tool->stowedRotation = {50, 0, 0};
        return tool;
    }

    /// Holds tool `slot` with the switch finished.
    void Hold(int slot) {
        // Selecting the slot already in hand would put an inspection tool away, so call this for a
        // slot that is not held. A failed ASSERT in here leaves this helper, not the test that
        // called it.
        equipment->SelectTool(slot);
        ASSERT_TRUE(RunUntil([this] { return !equipment->Switching(); }, 2.f));
        Run(0.1f);
    }

    EquipmentManager* equipment = nullptr;
    // Keyed by slot index and without the test kit, so loops over it visit the recording tools
    // alone.
    std::map<int, RecordingTool*> tools;
    RapidTestKit* kit = nullptr;
};

TEST_F(EquipmentTest, ToolsRegisterIntoTheirSlotsStowedAndHidden) {
    for (auto [slot, tool] : tools) {
        EXPECT_EQ(equipment->ToolAt(slot), tool);
        EXPECT_FALSE(tool->gameObject()->activeSelf());
        EXPECT_EQ(tool->transform()->parent(), equipment->toolHolder.Get());
        EXPECT_EQ(tool->transform()->localPosition(), tool->stowedPosition);
    }
    EXPECT_EQ(equipment->TestKit(), kit);
    EXPECT_FALSE(equipment->HasTool());
}

// With an empty hand there is nothing to stow first, so Equip runs inside the SelectTool call
// itself and only the shorter delay has to pass before the next selection.
TEST_F(EquipmentTest, TakingAToolWithNothingHeldEquipsAtOnceAndRefusesSelectionForHalfASecond) {
    const float t0 = Time::time();
    equipment->SelectTool(1);
    EXPECT_EQ(equipment->currentIndex, 1);
    EXPECT_EQ(equipment->CurrentTool(), tools[1]);
    EXPECT_TRUE(tools[1]->gameObject()->activeSelf());
    EXPECT_EQ(tools[1]->Count("Equip"), 1);
    EXPECT_FLOAT_EQ(tools[1]->LastTime("Equip"), t0);
    EXPECT_TRUE(equipment->Switching());
    EXPECT_TRUE(tools[1]->busy);

    ASSERT_TRUE(RunUntil([this] { return !equipment->Switching(); }, 1.f));
    // The end of the delay is noticed on a frame, so it can come up to one frame late; the small
    // extra allows for float rounding.
    EXPECT_NEAR(Time::time() - t0, EquipmentManager::kEquipDelay, kFrame + 1e-4f);
    Step();
    EXPECT_FALSE(tools[1]->busy);
    EXPECT_NEAR(glm::length(tools[1]->transform()->localPosition() - tools[1]->heldPosition), 0.f,
                1e-5f);
}

// A switch has two deadlines counted from the request: at kEquipDelay the old tool is hidden and
// the new one equipped, and at kSwitchTime selection opens again. The index changes at once, ahead
// of both.
TEST_F(EquipmentTest, SwitchingStowsAtOnceEquipsHalfASecondLaterAndRefusesUntilOneSecond) {
    Hold(1);
    const float t0 = Time::time();
    equipment->SelectTool(2);
    EXPECT_EQ(equipment->currentIndex, 2);
    EXPECT_EQ(tools[1]->Count("Unequip"), 1);
    EXPECT_FLOAT_EQ(tools[1]->LastTime("Unequip"), t0);
    EXPECT_TRUE(tools[2]->gameObject()->activeSelf())
        << "the next tool shows while the old one goes";
    EXPECT_EQ(tools[2]->Count("Equip"), 0);

    // Stops two frames short of the delay, so frame rounding cannot carry it past the moment that
    // the next wait looks for.
    Run(EquipmentManager::kEquipDelay - 2 * kFrame);
    EXPECT_EQ(tools[2]->Count("Equip"), 0);
    ASSERT_TRUE(RunUntil([&] { return tools[2]->Count("Equip") == 1; }, 0.2f));
    EXPECT_NEAR(tools[2]->LastTime("Equip") - t0, EquipmentManager::kEquipDelay, kFrame + 1e-4f);
    EXPECT_FALSE(tools[1]->gameObject()->activeSelf())
        << "the old tool hides once it has turned away";

    // Refused until a second after the request.
    Run(EquipmentManager::kSwitchTime - (Time::time() - t0) - 2 * kFrame);
    // Still inside the switch time, so the request is dropped, not queued: the index stays 2 until
    // the same call is made again after the switch.
    equipment->SelectTool(0);
    EXPECT_EQ(equipment->currentIndex, 2);
    ASSERT_TRUE(RunUntil([this] { return !equipment->Switching(); }, 0.2f));
    EXPECT_NEAR(Time::time() - t0, EquipmentManager::kSwitchTime, kFrame + 1e-4f);
    equipment->SelectTool(0);
    EXPECT_EQ(equipment->currentIndex, 0);
}

// Slot 2 toggles, so a second selection leaves index -1 and no current tool. Slot 5 ignores the
// repeat altogether: no Unequip runs and no switch delay begins.
TEST_F(EquipmentTest, ReselectingTheHeldInspectionToolPutsItAwayButTheHeldWeaponStays) {
    Hold(2);
    equipment->SelectTool(2);
    EXPECT_EQ(equipment->currentIndex, -1);
    EXPECT_EQ(equipment->CurrentTool(), nullptr);
    EXPECT_EQ(tools[2]->Count("Unequip"), 1);
    // Putting a tool away also counts as a switch; the object is hidden by the end of it, not at
    // the moment of the request.
    ASSERT_TRUE(RunUntil([this] { return !equipment->Switching(); }, 1.f));
    Run(0.1f);
    EXPECT_FALSE(tools[2]->gameObject()->activeSelf());

    Hold(5);
    equipment->SelectTool(5);
    EXPECT_EQ(equipment->currentIndex, 5);
    EXPECT_EQ(equipment->CurrentTool(), tools[5]);
    EXPECT_EQ(tools[5]->Count("Unequip"), 0);
    EXPECT_FALSE(equipment->Switching());
}

TEST_F(EquipmentTest, SelectionIsIgnoredWhileSwitchingAndForSlotsWithoutATool) {
    // This call starts the switch, so the two after it must have no effect; if either got through,
    // the index would end at -1 or 2.
    equipment->SelectTool(0);
    equipment->SelectTool(-1);
    equipment->SelectTool(2);
    EXPECT_EQ(equipment->currentIndex, 0);
    ASSERT_TRUE(RunUntil([this] { return !equipment->Switching(); }, 1.f));

    // No tool is registered in these slots, and 42 is far from those in use. Such a request must
    // keep the held tool and must not start a switch, which would block the next valid selection.
    for (int slot : {3, 6, 8, 42}) {
        equipment->SelectTool(slot);
        EXPECT_EQ(equipment->currentIndex, 0) << slot;
        EXPECT_EQ(equipment->CurrentTool(), tools[0]) << slot;
        EXPECT_FALSE(equipment->Switching()) << slot;
    }
}

// Guards against work left over from putting the tool away: a late hide or stow would strike the
// tool after it is back in the hand. The full second run afterwards gives such a step time to show
// itself.
TEST_F(EquipmentTest, AToolTakenAgainRightAfterItWasPutAwayStaysInTheHand) {
    Hold(0);
    equipment->SelectTool(0);  // away
    ASSERT_TRUE(RunUntil([this] { return !equipment->Switching(); }, 1.f));
    equipment->SelectTool(0);  // and back at once
    Run(1.f);
    EXPECT_EQ(equipment->CurrentTool(), tools[0]);
    EXPECT_TRUE(tools[0]->gameObject()->activeSelf());
    EXPECT_FALSE(tools[0]->busy);
    EXPECT_NEAR(glm::length(tools[0]->transform()->localPosition() - tools[0]->heldPosition), 0.f,
                1e-5f);
}

TEST_F(EquipmentTest, UseButtonStartsAUseOnlyWhenAllowedAndReleaseAlwaysEndsIt) {
    Hold(1);
    Input::Scripted().Press("useButton");
    // Three frames cover both the press and its release, which is why one scripted press yields a
    // UseStart and a UseEnd.
    Step(3);
    EXPECT_EQ(tools[1]->Count("UseStart"), 1);
    EXPECT_EQ(tools[1]->Count("UseEnd"), 1);

    // The release is not subject to CanUse, so the end count rises to 2 while the start count
    // stays at 1.
    tools[1]->refuse = true;
    Input::Scripted().Press("useButton");
    Step(3);
    EXPECT_EQ(tools[1]->Count("UseStart"), 1) << "a refused press starts nothing";
    EXPECT_EQ(tools[1]->Count("UseEnd"), 2) << "but its release still ends the use";

    // While the tool is still moving into the hand the press is refused the same way.
    tools[1]->refuse = false;
    // Tool 1 is in the hand, so this first selection puts it away; the second one below takes it
    // up again and leaves it busy for the press that follows.
    equipment->SelectTool(1);
    ASSERT_TRUE(RunUntil([this] { return !equipment->Switching(); }, 1.f));
    equipment->SelectTool(1);
    Step();
    ASSERT_TRUE(tools[1]->busy);
    // The fire button drives the same use as the use button, so it is refused on the same terms
    // and its release brings the end count to 3.
    Input::Scripted().Press("fireButton");
    Step(3);
    EXPECT_EQ(tools[1]->Count("UseStart"), 1);
    EXPECT_EQ(tools[1]->Count("UseEnd"), 3);
}

// The call lists must stay entirely empty in the first half: with no tool in hand not even the
// release of the use button may reach one.
TEST_F(EquipmentTest, ReloadGoesToTheHeldToolAndNothingHappensWithoutOne) {
    Input::Scripted().Press("reloadButton");
    Input::Scripted().Press("useButton");
    Step(3);
    for (auto [slot, tool] : tools) EXPECT_TRUE(tool->calls.empty()) << slot;

    Hold(5);
    Input::Scripted().Press("reloadButton");
    Step(3);
    EXPECT_EQ(tools[5]->Count("Reload"), 1);
}

// UseStart and UseEnd are called on the tool directly, without a button. Hold has to finish first,
// so that the pose change starts from the held pose and not from the way up.
TEST_F(EquipmentTest, UsePoseMovesThereAndBack) {
    RecordingTool* tool = tools[0];
    tool->hasUsePose = true;
    tool->usePosition = {0, -0.1f, 0.5f};
    tool->useRotation = {0, 0, 20};
    Hold(0);
    tool->UseStart();
    Run(Tool::kPoseTime + 0.05f);
    EXPECT_NEAR(glm::length(tool->transform()->localPosition() - tool->usePosition), 0.f, 1e-5f);
    tool->UseEnd();
    Run(Tool::kPoseTime + 0.05f);
    EXPECT_NEAR(glm::length(tool->transform()->localPosition() - tool->heldPosition), 0.f, 1e-5f);
}

TEST_F(EquipmentTest, TheHudShowsTheUseButtonOnlyWithAToolInHandAndHighlightsItsSlot) {
    GameObject* hudObject = Instantiate("ui/CheckpointHud.json");
    ASSERT_NE(hudObject, nullptr);
    CheckpointHud* hud = hudObject->GetComponent<CheckpointHud>();
    Step();
    HudButton* use = hud->ButtonOf(HudButtonKind::UseTool);
    ASSERT_NE(use, nullptr);
    // Gives the HUD's button object for a slot, to compare with SelectedSlot().
    auto slot = [hud](int i) { return hud->toolSlots[static_cast<std::size_t>(i)].Get(); };

    // No frame runs between this call and the checks, so the HUD must reflect the new state
    // straight away. From an empty hand the slot lights immediately; when switching from one tool
    // to another the old slot stays lit until the end.
    equipment->SelectTool(0);
    EXPECT_FALSE(use->Shown()) << "not while the tool comes up";
    EXPECT_EQ(hud->SelectedSlot(), slot(0));
    ASSERT_TRUE(RunUntil([this] { return !equipment->Switching(); }, 1.f));
    EXPECT_TRUE(use->Shown());

    equipment->SelectTool(2);
    EXPECT_FALSE(use->Shown());
    EXPECT_EQ(hud->SelectedSlot(), slot(0)) << "the new slot lights once the switch is done";
    ASSERT_TRUE(RunUntil([this] { return !equipment->Switching(); }, 2.f));
    EXPECT_TRUE(use->Shown());
    EXPECT_EQ(hud->SelectedSlot(), slot(2));

    // Index -1 asks for an empty hand, unlike a slot without a tool, which is ignored.
    equipment->SelectTool(-1);
    ASSERT_TRUE(RunUntil([this] { return !equipment->Switching(); }, 1.f));
    EXPECT_FALSE(use->Shown()) << "nothing in hand";
    EXPECT_EQ(hud->SelectedSlot(), nullptr);
}

// ---- support buttons ----

class SupportTest : public EquipmentTest {
protected:
    // Adds a wall ahead of the camera for the barrage to aim at, and sends all three count
    // callbacks to one list, where the kind tells them apart: 0 barrage, 1 slow launch, 2 fast
    // launch.
    void SetUp() override {
        EquipmentTest::SetUp();
        GameObject* wall = CreateObject("Wall");
        wall->transform()->SetPosition({0, 0, 20});
        wall->AddComponent<BoxCollider>()->SetSize({40, 10, 1});
        // Brings the physics world up to date with the wall's new position, so that an aim cast
        // can find it.
        Physics::SyncTransforms();
        equipment->barrageCountChanged = [this](int kind, int count) {
            events.emplace_back(kind, count);
        };
        equipment->launchSlowCountChanged = equipment->barrageCountChanged;
        equipment->launchFastCountChanged = equipment->barrageCountChanged;
    }
    void PressAndStep(const char* button) {
        Input::Scripted().Press(button);
        Step(2);
    }
    std::vector<std::pair<int, int>> events;
};

TEST_F(SupportTest, BarrageNeedsAnAimHitSpendsOneChargeAndCoolsDown) {
    equipment->SetBarrageCount(2);
    // Drops whatever setting the count has reported, so the list holds just what the presses
    // cause.
    events.clear();
    LookAway();
    PressAndStep("barrageButton");
    EXPECT_EQ(equipment->BarrageCount(), 2) << "no hit: nothing spent";
    EXPECT_FALSE(equipment->barrageCooling);
    EXPECT_TRUE(events.empty());

    // Turns the camera back to face the wall, which gives the aim its hit.
    camera->transform()->SetEulerAngles({0, 0, 0});
    PressAndStep("barrageButton");
    EXPECT_EQ(equipment->BarrageCount(), 1);
    EXPECT_TRUE(equipment->barrageCooling);
    // One event for three presses so far: neither the press without a hit nor the one during the
    // cooldown reports a count.
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{0, 1}}));
    PressAndStep("barrageButton");
    EXPECT_EQ(equipment->BarrageCount(), 1) << "cooling down";

    ASSERT_TRUE(RunUntil([this] { return !equipment->barrageCooling; }, 3.f));
    PressAndStep("barrageButton");
    EXPECT_EQ(equipment->BarrageCount(), 0);
    // The cooldown has to be over before the last press, or the refusal would not prove that the
    // empty count caused it.
    ASSERT_TRUE(RunUntil([this] { return !equipment->barrageCooling; }, 3.f));
    PressAndStep("barrageButton");
    EXPECT_EQ(equipment->BarrageCount(), 0) << "none left";
}

// Fires through TryBarrage, without a button and without setting a charge first. The aim meets the
// wall at height 0 and x 0, so the points are expected at y 2 and within 12 either side.
TEST_F(SupportTest, BarrageCentresTwoMetresAboveTheHitAndSpreadsItsTwelveShells) {
    equipment->barrageSpread = {-12.f, 12.f};
    ASSERT_TRUE(equipment->TryBarrage());
    // Shells are placed one interval apart, so twelve intervals and a small margin cover the whole
    // barrage.
    Run(12 * EquipmentManager::kShellInterval + 0.1f);
    const std::vector<Vector3>& points = equipment->BarragePoints();
    ASSERT_EQ(points.size(), 12u);
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].y, 2.f, 1e-3f);
        EXPECT_LE(std::fabs(points[i].x), 12.f + 1e-3f);
        // Compares each point with those before it, 66 pairs for twelve shells, and wants at least
        // three metres between any two.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_GE(math::Distance(points[i], points[j]), 3.f) << i << " " << j;
    }
}

TEST_F(SupportTest, ABarrageTooNarrowToSpreadStillPlacesEveryShell) {
    // A range of half a metre cannot hold points three metres apart, so the spacing has to give
    // way: the barrage must still reach twelve shells and not drop any or search without end.
    equipment->barrageSpread = {0.f, 0.5f};
    ASSERT_TRUE(equipment->TryBarrage());
    Run(0.5f);
    EXPECT_LT(equipment->BarragePoints().size(), 12u) << "shells fall one after another";
    Run(12 * EquipmentManager::kShellInterval);
    EXPECT_EQ(equipment->BarragePoints().size(), 12u);
}

// The two launches share neither count nor cooldown: the fast one goes off right after the slow
// one, and its own second press is then refused. Looking away shows that no aim hit is needed.
TEST_F(SupportTest, LaunchesNeedNoHitSpendTheirOwnCountAndCoolDownApart) {
    equipment->SetLaunchSlowCount(1);
    equipment->SetLaunchFastCount(2);
    events.clear();
    LookAway();
    PressAndStep("launchSlowButton");
    PressAndStep("launchFastButton");
    EXPECT_EQ(equipment->LaunchSlowCount(), 0);
    EXPECT_EQ(equipment->LaunchFastCount(), 1);
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{1, 0}, {2, 1}}));
    PressAndStep("launchFastButton");
    EXPECT_EQ(equipment->LaunchFastCount(), 1) << "cooling down";
    // Waits out the fast cooldown; the fast launch then spends its last charge, while the slow one
    // has none left and stays at 0.
    Run(equipment->launchFastCooldown + 0.1f);
    PressAndStep("launchSlowButton");
    PressAndStep("launchFastButton");
    EXPECT_EQ(equipment->LaunchSlowCount(), 0);
    EXPECT_EQ(equipment->LaunchFastCount(), 0);
}

// ---- save record ----

TEST_F(EquipmentTest, LoadingSetsCountsAndTestKitsRatherThanAdding) {
    struct Case {
        const char* entry;
        int barrage, slow, fast, kits;
    };
    // An entry that cannot be parsed loads as no supports and one test kit. In a readable record a
    // missing field counts as zero, so the last case, with just a barrage count, leaves no kits at
    // all.
    const Case cases[] = {
        {"", 0, 0, 0, 1},
        {"{not json", 0, 0, 0, 1},
        {R"({"barrage":3,"launchSlow":2,"launchFast":1,"testKits":7})", 3, 2, 1, 7},
        {R"({"barrage":4})", 4, 0, 0, 0},
    };
    // One list for every case: the callbacks outlive an iteration, so what they fill must too.
    std::vector<std::pair<int, int>> seen;
    equipment->barrageCountChanged = [&](int k, int n) { seen.emplace_back(k, n); };
    equipment->launchSlowCountChanged = equipment->barrageCountChanged;
    equipment->launchFastCountChanged = equipment->barrageCountChanged;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Starting values that would expose adding: with 7 kits in the record a sum would give 12,
        // and a barrage of 3 on top of 9 would also give 12.
        kit->SetCharges(5);
        equipment->SetBarrageCount(9);
        seen.clear();
        data->SetEntry(equipment->saveKey, c.entry);
        equipment->Load();
        EXPECT_EQ(equipment->BarrageCount(), c.barrage);
        EXPECT_EQ(equipment->LaunchSlowCount(), c.slow);
        EXPECT_EQ(equipment->LaunchFastCount(), c.fast);
        EXPECT_EQ(kit->Charges(), c.kits);
        // A load reports all three counts in this fixed order, zeros included, so listeners are
        // refreshed even when a count has not changed.
        EXPECT_EQ(seen,
                  (std::vector<std::pair<int, int>>{{0, c.barrage}, {1, c.slow}, {2, c.fast}}));
    }
}

TEST_F(EquipmentTest, SaveWritesTheCountsAndChargesALoadReadsBack) {
    equipment->SetBarrageCount(3);
    equipment->SetLaunchSlowCount(1);
    equipment->SetLaunchFastCount(4);
    // The kit starts with one charge, so ten more make 11.
    equipment->AddTestKits(10, false);
    EXPECT_EQ(kit->Charges(), 11);
    equipment->Save();
    const Json saved = Json::parse(data->GetEntry(equipment->saveKey));
    // The whole record is compared, so a field added to the save makes this fail until the
    // expected text is updated.
    EXPECT_EQ(saved, Json::parse(R"({"barrage":3,"launchSlow":1,"launchFast":4,"testKits":11})"));

    // Clears the live values first, so that the numbers checked below can only come from the
    // record.
    equipment->SetBarrageCount(0);
    equipment->SetLaunchSlowCount(0);
    equipment->SetLaunchFastCount(0);
    kit->SetCharges(0);
    equipment->Load();
    EXPECT_EQ(equipment->BarrageCount(), 3);
    EXPECT_EQ(equipment->LaunchSlowCount(), 1);
    EXPECT_EQ(equipment->LaunchFastCount(), 4);
    EXPECT_EQ(kit->Charges(), 11);
    EXPECT_FALSE(equipment->HasTool()) << "which tool was held is not saved";
}

// With no kit registered yet, the manager has to keep the loaded 6 itself: saving must write it
// back, not a zero, and the kit that registers later must receive it.
TEST_F(EquipmentTest, ChargesLoadedBeforeTheKitRegistersReachItAndAreNotLostBySaving) {
    EquipmentManager* other = CreateObject("OtherEquipment")->AddComponent<EquipmentManager>();
    // A key of its own keeps this second manager from sharing a save entry with the fixture's.
    other->saveKey = "OtherEquipment";
    data->SetEntry(other->saveKey, R"({"testKits":6})");
    other->Load();
    other->Save();
    EXPECT_EQ(Json::parse(data->GetEntry(other->saveKey))["testKits"], 6);
    GameObject* go = CreateObject("LateKit");
    auto* late = go->AddComponent<RapidTestKit>();
    late->slotIndex = EquipmentManager::kTestKitSlot;
    // Registered by hand with the second manager, before any frame runs in which the kit could
    // register by itself.
    other->RegisterTool(late->slotIndex, late);
    EXPECT_EQ(late->Charges(), 6);
}

// ---- automation ----

TEST_F(EquipmentTest, TheToolQueryAnswersTheHeldSlotAndItsDetails) {
    const automation::QueryFn* query = automation::FindQuery("tool");
    ASSERT_NE(query, nullptr);
    // Expects the query to succeed and unwraps its value, so the unknown argument at the end calls
    // the query directly instead.
    auto value = [&](const std::string& argument) {
        automation::Result r = (*query)(argument);
        EXPECT_TRUE(r.ok) << r.error;
        return r.value["value"];
    };
    EXPECT_EQ(value(""), -1);
    // An empty hand has slot -1 but a null name.
    EXPECT_EQ(value("name"), Json());
    equipment->SelectTool(2);
    // The query gives the new slot as soon as it is requested, while the switch is still running;
    // the name is that of the tool's game object.
    EXPECT_EQ(value(""), 2);
    EXPECT_EQ(value("switching"), true);
    EXPECT_EQ(value("name"), "Tool2");
    kit->SetCharges(3);
    equipment->SetLaunchFastCount(2);
    EXPECT_EQ(value("testKits"), 3);
    EXPECT_EQ(value("launchFast"), 2);
    EXPECT_EQ(value("barrage"), 0);
    EXPECT_FALSE((*query)("nonsense").ok);
}

// Uses a bare engine, since the fixture would create an equipment manager. The query is still
// found and succeeds, but answers null, which a script can tell from the -1 of an empty hand.
TEST(ToolQueryTest, IsNullOutsideTheGameScene) {
    Engine engine;
    const automation::QueryFn* query = automation::FindQuery("tool");
    ASSERT_NE(query, nullptr);
    automation::Result r = (*query)("");
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.value["value"].is_null());
}

}  // namespace
}  // namespace gw::testing
