// The base's survivor lists, its day start (quarantine, food, medicine, fuel) and its day end
// (evacuation, missed contraband, infected residents).
#include <gtest/gtest.h>

#include "game/defense/DefensePC.h"
#include "game/flow/BaseDay.h"
#include "game/flow/GameFlow.h"
#include "game/inspection/EvacuationComputer.h"
#include "game/survivors/Luggage.h"
#include "game/survivors/LuggageItem.h"
#include "tests/game/base/BaseFixture.h"

using namespace gw;

namespace {

class BaseDayTest : public gw::testing::BaseFixture {
protected:
    /// One provision store and one medkit store, both free and built, plus a generator that
    /// can carry them, all stocked with fuel for the day.
    void BuildStores() {
        generator = Generator("Generator0", {10, 14, 18});
        food = ProvisionStore("StorageA0");
        medkits = MedkitStore("StorageB0");
        LoadAll();
        // Crates go in after LoadAll, when the buildings have their state. Two are enough for day
        // 4 to burn one and leave one.
        Store(generator, 2);
    }
    void StartDay(int day) {
        // The day manager and the base's day start get the same number, so code that reads the day
        // from either one agrees.
        days->SetDay(day);
        StartBaseDay(base, block, day);
    }

    GeneratorBuilding* generator = nullptr;
    StorageBuilding* food = nullptr;
    StockBuilding* medkits = nullptr;
};

TEST_F(BaseDayTest, ListsAdmitOnceRemoveOnlyMembersAndFollowDeaths) {
    std::vector<int> quarantineCounts;
    // Both listeners keep every value they receive, so a repeated admission or the removal of
    // someone who is not a member would show up as an extra entry in the lists compared at the
    // end.
    block->QuarantineCountChanged.AddListener([&](int n) { quarantineCounts.push_back(n); });
    std::vector<int> residentCounts;
    base->ResidentsChanged.AddListener([&](int n) { residentCounts.push_back(n); });

    Survivor* a = Resident();
    block->AdmitResident(a);  // twice: nothing
    Survivor* q = Plain();
    block->AdmitToQuarantine(q);
    block->AdmitToQuarantine(q);
    block->RemoveResident(q);  // not a resident: nothing
    EXPECT_EQ(block->ResidentsCount(), 1);
    EXPECT_EQ(block->QuarantineCount(), 1);
    EXPECT_EQ(block->FirstQuarantined(), q);

    // A death leaves the list through the survivor's own event; the resting place is freed.
    block->restingPlaces.push_back(Ref<Transform>(CreateObject("Rest")->transform()));
    // With a single place the random choice can only be index 0, which is why placeTaken[0] can be
    // checked below.
    const RestingPlace place = block->TakeRandomRestingPlace();
    // Ties the survivor to the place; the test expects the death to free exactly this one.
    a->bedIndex = place.index;
    a->Die(Vector3(0, 1, 0));
    EXPECT_EQ(block->ResidentsCount(), 0);
    EXPECT_FALSE(block->placeTaken[0]);
    block->RemoveFromQuarantine(q);
    EXPECT_EQ(block->FirstQuarantined(), nullptr);
    EXPECT_EQ(quarantineCounts, (std::vector<int>{1, 0}));
    EXPECT_EQ(residentCounts, (std::vector<int>{1, 0}));
}

TEST_F(BaseDayTest, ClearingTheQuarantineDestroysEveryoneHeld) {
    Survivor* a = Plain();
    Survivor* b = Plain();
    // A Ref can be asked whether its object still exists. The raw pointers cannot, and must not be
    // used after the frame below.
    const Ref<Survivor> handle(a);
    block->AdmitToQuarantine(a);
    block->AdmitToQuarantine(b);
    int last = -1;
    block->QuarantineCountChanged.AddListener([&](int n) { last = n; });
    block->ClearQuarantine();
    EXPECT_EQ(last, 0);
    EXPECT_EQ(block->QuarantineCount(), 0);
    // The count drops to 0 at once, but the objects are only checked after a full frame has
    // passed.
    Frame();
    EXPECT_TRUE(block->quarantined.empty());
    EXPECT_FALSE(handle);  // the objects are gone
}

TEST_F(BaseDayTest, DayFourFeedsInListOrderAndWeakensTheOneLeftHungry) {
    BuildStores();
    // Two crates for three healthy residents who eat one each: the first two admitted are fed and
    // the third goes hungry.
    Store(food, 2);
    Survivor* s1 = Resident();
    Survivor* s2 = Resident();
    Survivor* s3 = Resident();
    StartDay(4);
    EXPECT_FALSE(s1->isWeakened);
    EXPECT_FALSE(s2->isWeakened);
    EXPECT_TRUE(s3->isWeakened);
    EXPECT_TRUE(IsSad(s3));
    EXPECT_EQ(food->storedCount, 0);  // 2 crates taken
    EXPECT_EQ(base->provisionsStored, 0);
    EXPECT_EQ(block->ResidentsCount(), 3);
}

TEST_F(BaseDayTest, AMedkitCuresAFedWeakenedResidentWhoEatsOneAndAHalf) {
    BuildStores();
    Store(food, 6);
    Store(medkits, 3);
    std::vector<Survivor*> weak = {Resident(true), Resident(true), Resident(true)};
    // Made sad by hand, so that the cure has something to undo besides the weakness.
    for (Survivor* s : weak) s->SetSad();
    StartDay(4);
    for (Survivor* s : weak) {
        EXPECT_FALSE(s->isWeakened);
        EXPECT_FALSE(IsSad(s));
    }
    EXPECT_EQ(food->storedCount, 1);  // ceil(3 x 1.5) = 5 crates of 6
    EXPECT_EQ(medkits->storedCount, 0);
}

TEST_F(BaseDayTest, StarvingWeakenedResidentsLiveOnlyWithAMedkit) {
    BuildStores();
    Store(medkits, 1);
    // Both are weakened and there is no food. The single medkit goes to the first in the list, who
    // survives without being cured; the second gets nothing and dies. A healthy resident who goes
    // hungry is only weakened.
    Survivor* treated = Resident(true);
    Survivor* untreated = Resident(true);
    StartDay(4);
    EXPECT_FALSE(treated->isDead);
    EXPECT_TRUE(treated->isWeakened);  // no food: the medkit only carries it through the day
    EXPECT_TRUE(untreated->isDead);
    EXPECT_EQ(block->ResidentsCount(), 1);
    EXPECT_EQ(medkits->storedCount, 0);
}

TEST_F(BaseDayTest, TheCrateWalkTakesBuildingByBuildingAndNeverMoreThanStored) {
    BuildStores();
    StorageBuilding* second = ProvisionStore("StorageA1");
    StorageBuilding* unbuilt = ProvisionStore("StorageA2", 1, 500);
    // Created after BuildStores had already run LoadAll, so it is bought by hand to count as
    // built.
    second->Buy();
    Store(food, 1);
    Store(second, 1);
    Store(unbuilt, 5);  // not counted, not eaten
    // Four residents need four crates, but the built stores hold 1 + 1 = 2, so two are left
    // weakened. The 5 crates in the unbuilt store would have fed them all if it were counted.
    for (int i = 0; i < 4; ++i) Resident();
    StartDay(5);
    EXPECT_EQ(food->storedCount, 0);
    EXPECT_EQ(second->storedCount, 0);
    EXPECT_EQ(unbuilt->storedCount, 5);
    EXPECT_EQ(block->WeakenedCount(), 2);
}

TEST_F(BaseDayTest, DaysOneToThreeConsumeNothing) {
    BuildStores();
    Store(food, 3);
    Survivor* s = Resident();
    // The same base goes through all three days without being restocked, so anything taken on one
    // of them would still be missing on the next.
    for (int day : {1, 2, 3}) {
        StartDay(day);
        EXPECT_EQ(food->storedCount, 3) << day;
        EXPECT_EQ(generator->storedCount, 2) << day;
        EXPECT_FALSE(s->isWeakened) << day;
    }
}

TEST_F(BaseDayTest, FuelIsBurntByNeedAndAShortageSwitchesEveryPoweredBuildingOff) {
    BuildStores();  // use 2 (two stores of 1): one crate a day
    // One crate gives 4 units of power and the stores use 2, so one of the two crates is burnt and
    // one remains.
    StartDay(4);
    EXPECT_EQ(generator->storedCount, 1);
    EXPECT_TRUE(food->Powered());

    // Upgrades raise the use to 5, more than the 4 units the one crate left can give.
    data->SetMoney(10000);
    food->Upgrade();
    medkits->Upgrade();
    ASSERT_EQ(base->PowerUse(), 4);
    food->Upgrade();
    ASSERT_EQ(base->PowerUse(), 5);
    // A use of 5 would need two crates and only one is left, so everything goes dark instead of
    // part of the base being supplied.
    StartDay(5);
    EXPECT_FALSE(food->Powered());
    EXPECT_FALSE(medkits->Powered());
    EXPECT_EQ(generator->storedCount, 1);  // nothing burnt on a dark day
    Run(0.2f);
    EXPECT_FALSE(food->Powered());  // the later recount does not switch them back on
    // PowerUse counts only buildings that are switched on, while PowerUseAllBuilt keeps counting
    // the dark ones and so still shows what the base would need.
    EXPECT_EQ(base->PowerUse(), 0);
    EXPECT_EQ(base->PowerUseAllBuilt(), 5);
}

TEST_F(BaseDayTest, NoFuelAtAllLeavesTheBaseDark) {
    // Built without BuildStores, which would put two crates of fuel into the generator.
    generator = Generator("Generator0", {10});
    food = ProvisionStore("StorageA0");
    LoadAll();
    StartDay(4);
    EXPECT_FALSE(food->Powered());
}

TEST_F(BaseDayTest, ATurnedSurvivorInQuarantineMakesEveryOtherCollapse) {
    Survivor* turned = Plain(false, true);
    turned->isTurned = true;
    Survivor* healthy = Plain();
    Survivor* infected = Plain(false, true);
    // The turned one stands in the middle of the list, so the collapse has to reach survivors both
    // before and after it.
    for (Survivor* s : {healthy, turned, infected}) block->AdmitToQuarantine(s);
    // Day 2 is before residents start to eat, so hunger cannot be the cause of these deaths.
    StartDay(2);
    EXPECT_FALSE(turned->isDead);
    EXPECT_TRUE(healthy->isDead);
    EXPECT_TRUE(infected->isDead);
}

TEST_F(BaseDayTest, TheMorningResetsComputersPlayerAndTrolleyPlaces) {
    auto* flow = CreateObject("GameFlow")->AddComponent<GameFlow>();
    // Only a few of the scene's objects exist here, so the flow must not insist on the rest.
    flow->requireFullScene = false;
    GameObject* home = CreateObject("TrolleyHome");
    home->transform()->SetPosition({4, 0, 2});
    flow->trolleyHome = Ref<Transform>(home->transform());
    GameObject* cart = CreateObject("SupplyTrolley");
    cart->transform()->SetPosition({-3, 0, 9});
    base->trolley = Ref<SupplyTrolley>(cart->AddComponent<SupplyTrolley>());
    auto* defense = CreateObject("DefensePC")->AddComponent<DefensePC>();
    auto* evacuation = CreateObject("EvacuationComputer")->AddComponent<EvacuationComputer>();
    // Both computers are switched on and the trolley stands away from its home, so each reset
    // makes a visible difference.
    defense->SetArmed(true);
    evacuation->SetEnabled(true);
    flow->PlaceMorning();
    EXPECT_EQ(cart->transform()->position(), Vector3(4, 0, 2));
    EXPECT_FALSE(defense->Armed());
    EXPECT_FALSE(evacuation->IsSwitchedOn());
}

TEST_F(BaseDayTest, AnEvacuationDaySettlesBothTrucks) {
    Survivor* woman = Plain(false, false, Sex::Female);
    Survivor* man = Plain(false, false, Sex::Male);
    const Ref<Survivor> handle(woman);
    // A healthy woman in the red truck and a healthy man in the blue one are both acceptable. Each
    // brings 1500, but the two sums are booked under different categories.
    block->redTruckList.push_back(Ref<Survivor>(woman));
    block->blueTruckList.push_back(Ref<Survivor>(man));
    days->SetDay(5);
    // Emptied just before the day ends, so the amounts below hold only what EndDay books.
    data->ResetLedger();
    block->EndDay();
    EXPECT_EQ(Amount(LedgerCategory::EvacuationCorrectlySorted), 1500);
    EXPECT_EQ(Amount(LedgerCategory::EvacuationNoRule), 1500);
    EXPECT_EQ(Count(LedgerCategory::EvacuationIncorrectlySorted), 0);
    EXPECT_EQ(block->evacuatedCount, 2);
    EXPECT_TRUE(block->redTruckList.empty());
    EXPECT_TRUE(block->blueTruckList.empty());
    Frame();
    EXPECT_FALSE(handle);
}

TEST_F(BaseDayTest, MissortedEvacueesCostAndCountForNothing) {
    struct Case {
        bool red;
        Sex sex;
        bool infected;
    };
    // A man in the red truck is wrong by sex, and an infected woman is wrong in either truck.
    // Three mistakes at -250 each make -750.
    for (const Case& c : {Case{true, Sex::Male, false}, Case{true, Sex::Female, true},
                          Case{false, Sex::Female, true}}) {
        Survivor* s = Plain(false, c.infected, c.sex);
        (c.red ? block->redTruckList : block->blueTruckList).push_back(Ref<Survivor>(s));
    }
    days->SetDay(9);
    data->ResetLedger();
    block->EndDay();
    EXPECT_EQ(Amount(LedgerCategory::EvacuationIncorrectlySorted), -750);
    EXPECT_EQ(Count(LedgerCategory::EvacuationIncorrectlySorted), 3);
    EXPECT_EQ(block->evacuatedCount, 0);
}

TEST_F(BaseDayTest, ContrabandLeftWithResidentsAndInfectedResidentsAreChargedAtTheDayEnd) {
    Survivor* smuggler = Resident();
    GameObject* bagObject = CreateObject("Bag", smuggler->transform());
    auto* bag = bagObject->AddComponent<Luggage>();
    smuggler->luggage = Ref<Luggage>(bag);
    // Only the two contraband items are charged, at -100 each; the ordinary one between them costs
    // nothing.
    for (ItemClass type : {ItemClass::Contraband, ItemClass::Ordinary, ItemClass::Contraband}) {
        auto* item = CreateObject("Item", bagObject->transform())->AddComponent<LuggageItem>();
        item->itemClass = type;
        bag->AddItem(item);
    }
    // Infected residents do not outlive the day end: this one dies, is charged as a kill at -1300
    // and leaves the list, so one of the two residents remains.
    Survivor* infected = Resident(false, true);
    days->SetDay(6);
    data->ResetLedger();
    block->EndDay();
    EXPECT_EQ(Amount(LedgerCategory::ContrabandMissed), -200);
    EXPECT_EQ(Count(LedgerCategory::ContrabandMissed), 2);
    EXPECT_EQ(Amount(LedgerCategory::KillPenalty), -1300);
    EXPECT_TRUE(infected->isDead);
    EXPECT_FALSE(smuggler->isDead);
    EXPECT_EQ(block->ResidentsCount(), 1);
}

TEST_F(BaseDayTest, GivingUpADefenseClearsTheQuarantineAndKillsEveryResident) {
    Survivor* q = Plain();
    block->AdmitToQuarantine(q);
    Survivor* r1 = Resident();
    // Two residents, because a death takes its survivor off the list. A loop that skipped the next
    // one after a removal would leave this one alive.
    Survivor* r2 = Resident();
    block->GiveUpDefense();
    EXPECT_EQ(block->QuarantineCount(), 0);
    EXPECT_TRUE(r1->isDead);
    EXPECT_TRUE(r2->isDead);
    EXPECT_EQ(block->ResidentsCount(), 0);
}

TEST_F(BaseDayTest, BedsAreHandedOutOnlyFromBuiltBuildingsWithRoom) {
    BedBuilding* first = Beds("BedsFirst0", false, 1);
    BedBuilding* second = Beds("BedsSecond0", true, 2, 1, 900);
    LoadAll();
    // The second group costs 900 and is not bought yet, so the random choice has a single
    // candidate. Once its only bed is taken the answer is null, not a full building.
    EXPECT_EQ(base->RandomBedBuildingWithFreeBed(), first);
    Survivor* resident = Resident();
    first->AddOccupant(resident, resident->Removed);
    EXPECT_EQ(base->RandomBedBuildingWithFreeBed(), nullptr);  // the second group is not built
    data->SetMoney(1000);
    second->Buy();
    EXPECT_EQ(base->RandomBedBuildingWithFreeBed(), second);
    // 1 bed in the first group plus 2 in the second, which counts now that it is bought.
    EXPECT_EQ(base->totalBeds, 3);
}

}  // namespace
