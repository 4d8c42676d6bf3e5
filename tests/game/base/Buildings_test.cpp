// Buildings: buying, upgrading, the free build at the first start, their save records, and
// the per-level values they read.
#include <gtest/gtest.h>

#include "engine/io/Json.h"
#include "tests/game/base/BaseFixture.h"

using namespace gw;

namespace {

// Drives single buildings through Load, Buy, Upgrade and Save and checks their level, events,
// ledger rows and messages. Load reads the record stored under the building's saveKey, so a test
// that wants a saved state writes the record first; a building with a price of 0 builds itself
// during Load. The level is -1 while unbuilt, 0 once bought, and rises by one with each upgrade.
// Events are raised inside these calls, so listeners are added beforehand.
class BuildingsTest : public gw::testing::BaseFixture {
protected:
    // The building comes back unbuilt and without a supply area, so its stored amount is 0. Its
    // name is also its saveKey, which is why records for it go under "StorageA0".
    StorageBuilding* Store(int price, std::vector<int> upgrades = {100, 200, 0}) {
        auto* s = MakeBuilding<StorageBuilding>("StorageA0", price, std::move(upgrades));
        s->capacity = {10, 15, 20};
        s->powerUse = {2, 3, 4};
        s->statLabels = {"CAPACITY", "STORED", "POWER"};
        return s;
    }
    void SetRecord(const std::string& key, bool built, int level) {
        BuildingSaveRecord record;
        record.built = built;
        record.level = level;
        data->SetEntry(key, ToJsonText(record));
    }
};

TEST_F(BuildingsTest, AFreeBuildingBuildsItselfAtTheFirstStartWithoutALedgerRow) {
    StorageBuilding* s = Store(0);
    int built = 0, notBuilt = 0;
    s->onBuilt.AddListener([&] { ++built; });
    s->onNotBuilt.AddListener([&] { ++notBuilt; });
    s->Load();
    EXPECT_TRUE(s->Built());
    EXPECT_EQ(s->Level(), 0);
    EXPECT_FALSE(s->loading);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(notBuilt, 0);
    EXPECT_EQ(Count(LedgerCategory::BuildingsBought), 0);
    EXPECT_EQ(data->Money(), GameDataManager::kStartMoney);
}

// The price is 0 here, so ignoring the record would show as a free build at level 0 instead of
// level 2.
TEST_F(BuildingsTest, ASavedRecordRestoresTheLevelInsteadOfBuyingAgain) {
    StorageBuilding* s = Store(0);
    SetRecord("StorageA0", true, 2);
    std::vector<int> levels;
    s->onLevelChanged.AddListener([&](int l) { levels.push_back(l); });
    s->Load();
    EXPECT_TRUE(s->Built());
    EXPECT_EQ(s->Level(), 2);
    EXPECT_EQ(levels, (std::vector<int>{2, 2}));  // raised again once built
    EXPECT_TRUE(s->IsMaxLevel());
    // Level 2 reads the third entry of {10, 15, 20}.
    EXPECT_EQ(s->Capacity(), 20);
    EXPECT_EQ(Count(LedgerCategory::BuildingsBought), 0);
}

TEST_F(BuildingsTest, ARecordOfAnUnbuiltBuildingKeepsAPricedOneUnbuilt) {
    StorageBuilding* s = Store(500);
    SetRecord("StorageA0", false, -1);
    int notBuilt = 0;
    s->onNotBuilt.AddListener([&] { ++notBuilt; });
    s->Load();
    EXPECT_FALSE(s->Built());
    EXPECT_EQ(s->Level(), -1);
    EXPECT_EQ(notBuilt, 1);
}

// Even a price of 0 is held against the balance: -50 does not cover it, while exactly 0 does.
TEST_F(BuildingsTest, AFreeBuildingWaitsWhileTheBalanceIsNegative) {
    StorageBuilding* s = Store(0);
    data->SetMoney(-50);
    s->Load();
    EXPECT_FALSE(s->Built());
    // The loading flag has to be cleared on the refused path too, not just after a successful
    // build.
    EXPECT_FALSE(s->loading);
    EXPECT_TRUE(MessageShown());
    data->SetMoney(0);
    s->Load();  // a later start
    EXPECT_TRUE(s->Built());
}

TEST_F(BuildingsTest, BuyingTestsTheMoneyFirstThenBooksThePrice) {
    StorageBuilding* s = Store(800);
    // One short of the price is refused, while a balance equal to the price buys and leaves 0.
    data->SetMoney(799);
    s->Buy();
    EXPECT_FALSE(s->Built());
    EXPECT_TRUE(MessageShown());
    EXPECT_EQ(Count(LedgerCategory::BuildingsBought), 0);

    data->SetMoney(800);
    int built = 0;
    s->onBuilt.AddListener([&] { ++built; });
    s->Buy();
    EXPECT_TRUE(s->Built());
    EXPECT_EQ(s->Level(), 0);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(data->Money(), 0);
    // Spending is booked as a negative amount.
    EXPECT_EQ(Amount(LedgerCategory::BuildingsBought), -800);

    // Built already: nothing changes; the money message still comes first when short.
    Run(3.1f);
    ASSERT_FALSE(MessageShown());
    // The balance is 0 after the purchase, so the money test fails before the built test is
    // reached. The wait above let the first message run out, so the one seen here is new.
    s->Buy();
    EXPECT_EQ(Count(LedgerCategory::BuildingsBought), 1);
    EXPECT_TRUE(MessageShown());
    EXPECT_EQ(built, 1);
}

TEST_F(BuildingsTest, UpgradesClimbToTheLastLevelAndStopThere) {
    // Entry i is the price of leaving level i: 300 leads to level 1 and 0 leads to level 2. The
    // 900 is never charged, because no level follows, but the balance is still compared with it.
    StorageBuilding* s = Store(0, {300, 0, 900});
    s->Load();
    ASSERT_EQ(s->UpgradePrice(), 300);
    int upgraded = 0;
    s->onUpgraded.AddListener([&] { ++upgraded; });

    data->SetMoney(299);
    s->Upgrade();
    EXPECT_EQ(s->Level(), 0);
    EXPECT_TRUE(MessageShown());

    data->SetMoney(300);
    s->Upgrade();
    EXPECT_EQ(s->Level(), 1);
    EXPECT_EQ(Amount(LedgerCategory::BuildingsBought), -300);
    s->Upgrade();  // a price of 0 is free and books nothing
    EXPECT_EQ(s->Level(), 2);
    // The free step raised the level and onUpgraded without a ledger row, so there are two
    // upgrades but one booking.
    EXPECT_EQ(Count(LedgerCategory::BuildingsBought), 1);
    EXPECT_TRUE(s->IsMaxLevel());
    EXPECT_EQ(upgraded, 2);

    // At the last level: silent while the balance covers its entry, the message when not.
    Run(3.1f);
    data->SetMoney(900);
    s->Upgrade();
    EXPECT_EQ(s->Level(), 2);
    EXPECT_FALSE(MessageShown());
    data->SetMoney(899);
    s->Upgrade();
    EXPECT_EQ(s->Level(), 2);
    EXPECT_TRUE(MessageShown());
    EXPECT_EQ(data->Money(), 899);
}

// The level must stay at -1; a step up from there would give level 0, the level of a bought
// building.
TEST_F(BuildingsTest, AnUnbuiltBuildingCannotBeUpgraded) {
    StorageBuilding* s = Store(500);
    s->Upgrade();
    EXPECT_EQ(s->Level(), -1);
    EXPECT_FALSE(s->Built());
}

// An unbuilt building has level -1, which is no valid index, so power use and capacity fall back
// to the first entry. Other values have a neutral result instead: the defense gives 1 rather than
// 0.5, and the stock gives 0 rather than 4.
TEST_F(BuildingsTest, PerLevelValuesReadLevelZeroUntilBuilt) {
    StorageBuilding* s = Store(500);
    EXPECT_EQ(s->PowerUse(), 2);
    EXPECT_EQ(s->Capacity(), 10);
    // The order is that of statLabels: capacity, stored, power.
    EXPECT_EQ(s->LevelValues(), (std::vector<int>{10, 0, 2}));
    auto* d = MakeBuilding<DefenseBuilding>("Defense0", 500);
    d->damageFactor = {0.5f};
    EXPECT_FLOAT_EQ(d->DamageFactor(), 1.f);  // only a built defense softens hits
    auto* stock = MakeBuilding<StockBuilding>("StorageB0", 500);
    stock->levelAmount = {4};
    EXPECT_EQ(stock->LevelAmount(), 0);
}

TEST_F(BuildingsTest, SaveWritesTheBuiltFlagAndLevel) {
    StorageBuilding* s = Store(0);
    s->Save();
    BuildingSaveRecord record;
    ASSERT_TRUE(FromJsonText(data->GetEntry("StorageA0"), record));
    EXPECT_FALSE(record.built);
    EXPECT_EQ(record.level, -1);
    // The record just saved says unbuilt, yet the building is free and so still builds itself; the
    // upgrade then takes it to level 1. An unbuilt record does not block a free build.
    s->Load();
    data->SetMoney(100);
    s->Upgrade();
    s->Save();
    ASSERT_TRUE(FromJsonText(data->GetEntry("StorageA0"), record));
    EXPECT_TRUE(record.built);
    EXPECT_EQ(record.level, 1);
}

TEST_F(BuildingsTest, TheModelShowsOnlyWhileBuilt) {
    GameObject* model = CreateObject("Model");
    StorageBuilding* s = Store(200);
    s->model = Ref<GameObject>(model);
    // Awake is called by hand once the model is linked, so that it has a model to hide.
    s->Awake();
    EXPECT_FALSE(model->activeSelf());
    data->SetMoney(200);
    s->Buy();
    EXPECT_TRUE(model->activeSelf());
}

TEST_F(BuildingsTest, PoweredBuildingsSwitchTheirLightsAndTellTheirListeners) {
    auto* beds = MakeBuilding<BedBuilding>("BedsFirst0", 0);
    beds->beds = {2};
    GameObject* light = CreateObject("Light");
    beds->lights.push_back(Ref<GameObject>(light));
    std::vector<bool> seen;
    beds->poweredChanged.AddListener([&](bool on) { seen.push_back(on); });
    // The quiet call still switches the lights and reaches the listeners, which is why false is
    // the first value seen.
    beds->SetPoweredQuiet(false);
    EXPECT_FALSE(light->activeSelf());
    beds->SetPowered(true);
    EXPECT_TRUE(light->activeSelf());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(BuildingsTest, BedsTakeOccupantsOnceAndFreeTheBedOnDeath) {
    auto* beds = MakeBuilding<BedBuilding>("BedsFirst0", 0);
    beds->beds = {2, 3};
    beds->powerUse = {1, 2};
    beds->Load();
    Survivor* a = Plain();
    Survivor* b = Plain();
    // The survivor's Removed event is handed over with the survivor, so the building learns of the
    // death and frees the bed without being asked. Adding the same survivor again must not take a
    // second bed.
    beds->AddOccupant(a, a->Removed);
    beds->AddOccupant(a, a->Removed);
    EXPECT_EQ(beds->OccupantCount(), 1);
    beds->AddOccupant(b, b->Removed);
    // Level 0 has two beds, and a and b fill both.
    EXPECT_FALSE(beds->HasFreeBed());
    a->Die(Vector3(0, 1, 0));
    EXPECT_EQ(beds->OccupantCount(), 1);
    EXPECT_TRUE(beds->HasFreeBed());
    EXPECT_EQ(beds->LevelValues(), (std::vector<int>{2, 1}));
}

}  // namespace
