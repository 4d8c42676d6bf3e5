// The base's totals over its buildings, the power balance, the shop entry states, the
// delivery of bought supplies and the automatic supply order.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Image.h"
#include "game/base/ShopEntryMark.h"
#include "game/base/SuppliesPage.h"
#include "tests/game/base/BaseFixture.h"

using namespace gw;

namespace {

class BaseResourcesTest : public gw::testing::BaseFixture {
protected:
    /// A shelf with room for `slots` crates and a delivery area.
    SupplyShelf* Shelf(const std::string& name, int id, SupplyArea* delivery, int slots = 12) {
        auto* shelf = MakeBuilding<SupplyShelf>(name, 0);
        shelf->stockKey = name + "Stock";
        shelf->shelfId = id;
        // Id 0 holds provisions, 1 medkits, and any other value fuel.
        shelf->crateTemplate = id == 0   ? "prefabs/CrateProvisions.json"
                               : id == 1 ? "prefabs/CrateMedkits.json"
                                         : "prefabs/CrateFuel.json";
        // One level whose capacity equals the number of slots made below, so each crate that fits
        // has a place to stand.
        shelf->capacity = {slots};
        for (int i = 0; i < slots; ++i) {
            GameObject* slot = CreateObject(name + "Slot" + std::to_string(i), shelf->transform());
            slot->transform()->SetLocalPosition({0.5f * static_cast<float>(i), 1, 0});
            shelf->slots.push_back(Ref<Transform>(slot->transform()));
        }
        shelf->deliveryArea = Ref<SupplyArea>(delivery);
        return shelf;
    }
    void AddShelves() {
        // Reads the fixture's building pointers, so a test must create its stores and generator
        // first. One that is still null gives its shelf no delivery area. The tests also call this
        // before LoadAll.
        base->provisionShelf =
            Ref<SupplyShelf>(Shelf("ProvisionShelf", 0, food ? food->supplyArea.Get() : nullptr));
        base->medkitShelf = Ref<SupplyShelf>(
            Shelf("MedkitShelf", 1, medkits ? medkits->supplyArea.Get() : nullptr));
        base->fuelShelf = Ref<SupplyShelf>(
            Shelf("FuelShelf", 2, generator ? generator->supplyArea.Get() : nullptr));
    }

    GeneratorBuilding* generator = nullptr;
    StorageBuilding* food = nullptr;
    StockBuilding* medkits = nullptr;
};

TEST_F(BaseResourcesTest, WithoutAGeneratorAPoweredBuildingIsSwitchedOff) {
    food = ProvisionStore("StorageA0", 3);
    LoadAll();
    EXPECT_TRUE(food->Built());
    EXPECT_FALSE(food->Powered());
    EXPECT_EQ(base->PowerUse(), 0);
    EXPECT_EQ(base->PowerUseAllBuilt(), 3);
    // Need follows the use of switched-on buildings, which is 0 here. Counting all built ones
    // gives 3 units, and at 4 units a crate that rounds up to 1.
    EXPECT_EQ(base->FuelNeed(), 0);
    EXPECT_EQ(base->FuelNeedAllBuilt(), 1);
}

TEST_F(BaseResourcesTest, AFreeLoadSwitchesEverythingOnAndOverloadSwitchesEverythingOff) {
    generator = Generator("Generator0", {5, 8, 12});
    food = ProvisionStore("StorageA0", 2);
    medkits = MedkitStore("StorageB0", 2, 600);
    LoadAll();
    EXPECT_TRUE(food->Powered());
    food->SetPowered(false);
    EXPECT_FALSE(food->Powered());  // by hand, with power to spare: stays off
    food->SetPowered(true);
    // Exactly the price of the medkit store, so the purchase goes through. Buying raises the load
    // without switching off what already runs.
    data->SetMoney(600);
    medkits->Buy();  // 2 + 2 = 4 of 5
    EXPECT_TRUE(food->Powered());
    EXPECT_TRUE(medkits->Powered());
    data->SetMoney(100);
    food->Upgrade();  // 3 + 2 = 5: still carried
    EXPECT_TRUE(food->Powered());
    medkits->SetPoweredQuiet(true);
    data->SetMoney(100);
    medkits->Upgrade();  // 3 + 3 = 6 of 5, nothing switches until the next balance
    // Switching by hand brings on the balance that finds the 6 units against an output of 5.
    medkits->SetPowered(true);
    EXPECT_FALSE(food->Powered());
    EXPECT_FALSE(medkits->Powered());  // all dark together, the switched one too
}

TEST_F(BaseResourcesTest, DamageFactorIsTheProductOverBuiltAndPoweredDefenses) {
    generator = Generator("Generator0", {20});
    DefenseBuilding* a = Defense("Defense0", {0.8f});
    DefenseBuilding* b = Defense("Defense1", {0.5f});
    DefenseBuilding* c = Defense("Defense2", {0.3f});
    DefenseBuilding* unbuilt = Defense("Defense3", {0.1f}, 1, 5000);
    LoadAll();
    // Switched off, its 0.3 drops out, and the unbuilt 0.1 never counted: 0.8 x 0.5 = 0.4. Every
    // change of power has to recompute the factor, as the second check shows.
    c->SetPowered(false);
    EXPECT_FALSE(unbuilt->Built());
    EXPECT_TRUE(a->Powered() && b->Powered());
    EXPECT_FLOAT_EQ(base->damageFactor, 0.4f);
    b->SetPowered(false);
    EXPECT_FLOAT_EQ(base->damageFactor, 0.8f);
}

TEST_F(BaseResourcesTest, NoDefenseMeansAFactorOfOne) {
    LoadAll();
    // The product over no buildings is 1, which leaves damage unchanged.
    EXPECT_FLOAT_EQ(base->damageFactor, 1.f);
}

TEST_F(BaseResourcesTest, FuelCapacityIsLimitedByEachGeneratorsOutput) {
    generator = Generator("Generator0", {10});
    GeneratorBuilding* second = Generator("Generator1", {3});
    LoadAll();
    Store(generator, 1);
    // A crate gives 4 units, well below this generator's output of 10.
    EXPECT_EQ(base->FuelCapacity(), 4);
    // Five crates could give 20 units, but this generator puts out at most 3, so the rest of its
    // fuel adds nothing to the capacity. The crates themselves are all counted: 1 + 5 = 6.
    Store(second, 5);
    EXPECT_EQ(base->FuelCapacity(), 4 + 3);
    EXPECT_EQ(base->fuelStored, 6);
    EXPECT_EQ(base->PowerOutput(), 13);
}

TEST_F(BaseResourcesTest, FoodAndMedkitNeedFollowTheResidents) {
    int medkitNeed = -1;
    base->MedkitNeedChanged.AddListener([&](int n) { medkitNeed = n; });
    std::pair<int, int> residentsAndBeds{-1, -1};
    base->ResidentsAndBedsChanged.AddListener([&](int r, int b) { residentsAndBeds = {r, b}; });
    for (bool weak : {true, false, true, false, false}) Resident(weak);
    EXPECT_EQ(block->FoodNeed(), 6);  // ceil(2 x 1.5 + 3)
    EXPECT_EQ(block->WeakenedCount(), 2);
    EXPECT_EQ(medkitNeed, 2);
    EXPECT_EQ(residentsAndBeds, (std::pair<int, int>{5, 0}));
    // Three weakened at 1.5 and three healthy at 1 make 7.5. The sum is rounded up once at the
    // end; rounding each weakened resident to 2 would give 9.
    Resident(true);
    EXPECT_EQ(block->FoodNeed(), 8);  // ceil(7.5)
}

TEST_F(BaseResourcesTest, StoredCountsFollowTheCratesInBuiltBuildingsOnly) {
    food = ProvisionStore("StorageA0");
    StorageBuilding* later = ProvisionStore("StorageA1", 1, 900);
    LoadAll();
    std::vector<int> seen;
    base->ProvisionsStoredChanged.AddListener([&](int n) { seen.push_back(n); });
    Store(food, 2);
    Store(later, 3);
    EXPECT_EQ(base->provisionsStored, 2);
    food->ConsumeStored(1);
    EXPECT_EQ(base->provisionsStored, 1);
    EXPECT_EQ(food->storedCount, 1);
    // The first 1 and 2 are the crates put into the built store. The three 2s come from the
    // unbuilt one, where each crate raises the event but leaves the total alone. The last 1
    // follows the crate consumed.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 2, 2, 2, 1}));
}

TEST_F(BaseResourcesTest, ShopEntriesAreLockedConnectedOrDisconnectedByWhatServesThem) {
    generator = Generator("Generator0", {10});
    GeneratorBuilding* spare = Generator("Generator1", {10}, 2000);
    food = ProvisionStore("StorageA0");
    medkits = MedkitStore("StorageB0", 1, 700);
    BedBuilding* beds = Beds("BedsFirst0", false, 4);
    generator->shopIds = [] { return std::vector<int>{0}; };
    // Entry 0 is also named by the first generator, which is built, and one built server is enough
    // to unlock it.
    spare->shopIds = [] { return std::vector<int>{0, 5}; };  // 5: only an unbuilt generator
    food->shopIds = [] { return std::vector<int>{1}; };
    medkits->shopIds = [] { return std::vector<int>{4}; };
    beds->shopIds = [] { return std::vector<int>{2}; };

    GameObject* pageObject = CreateObject("SuppliesPage");
    auto* page = pageObject->AddComponent<SuppliesPage>();
    for (int i = 0; i < 6; ++i) {
        GameObject* go = CreateObject("mark" + std::to_string(i), pageObject->transform());
        auto* image = go->AddComponent<Image>();
        auto* mark = go->AddComponent<ShopEntryMark>();
        mark->image = Ref<Image>(image);
        page->entryMarks.push_back(Ref<ShopEntryMark>(mark));
    }
    auto mark = [&](int i) { return page->entryMarks[i].Get(); };
    // Started by hand before LoadAll, so that the page is already listening when the load changes
    // the buildings.
    page->Start();  // the page follows the base's events from its start

    LoadAll();
    // Built but switched off: its entry 2 stays unlocked and shows the disconnected colour.
    beds->SetPowered(false);
    EXPECT_TRUE(mark(0)->unlocked);
    EXPECT_TRUE(mark(0)->connected);
    EXPECT_TRUE(mark(1)->connected);
    EXPECT_EQ(mark(1)->image->color, page->connectedColour);
    EXPECT_TRUE(mark(2)->unlocked);
    EXPECT_EQ(mark(2)->image->color, page->disconnectedColour);
    EXPECT_TRUE(mark(3)->unlocked);  // nothing names it: never locked, never connected
    EXPECT_TRUE(mark(3)->image->enabled());
    EXPECT_EQ(mark(3)->image->color, page->disconnectedColour);
    EXPECT_FALSE(mark(4)->unlocked);
    EXPECT_FALSE(mark(4)->image->enabled());
    EXPECT_FALSE(mark(5)->unlocked);

    // Exactly the price of the medkit store, whose purchase moves entry 4 from locked straight to
    // connected.
    data->SetMoney(700);
    medkits->Buy();
    EXPECT_TRUE(mark(4)->unlocked);
    EXPECT_TRUE(mark(4)->connected);
}

TEST_F(BaseResourcesTest, DeliveredSuppliesStandOnTheShelvesAndMedkitsNeedTheirStorage) {
    generator = Generator("Generator0", {10});
    food = ProvisionStore("StorageA0");
    medkits = MedkitStore("StorageB0", 1, 900);
    AddShelves();
    LoadAll();
    int delivered = 0;
    base->SuppliesDelivered.AddListener([&] { ++delivered; });
    // The arguments are provisions, medkits and fuel, in that order. The event is raised once for
    // a delivery, not once for each crate.
    base->DeliverSupplies(2, 1, 3);
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(base->provisionShelf->StockCount(), 2);
    EXPECT_EQ(base->medkitShelf->StockCount(), 1);
    EXPECT_EQ(base->fuelShelf->StockCount(), 3);
    base->DeliverSupplies(1, 0, 0);
    EXPECT_EQ(base->provisionShelf->StockCount(), 3);

    // With automatic supply on after day 3 deliveries go straight to the storage areas; the
    // medkits only once their storage is built.
    GameUtils::SetAutoSupplyEnabled(true);
    days->SetDay(4);
    base->DeliverSupplies(1, 2, 0);
    // The 3 crates already standing there leave together with the new one. The medkits stay, 1 + 2
    // = 3, because their storage costs 900 and was not bought.
    EXPECT_EQ(base->provisionShelf->StockCount(), 0);
    EXPECT_TRUE(base->provisionShelf->Delivering());
    EXPECT_EQ(base->medkitShelf->StockCount(), 3);
    EXPECT_FALSE(base->medkitShelf->Delivering());
}

TEST_F(BaseResourcesTest, AutoSupplyOrdersTheProvisionShortfallBeyondStoresAndShelf) {
    generator = Generator("Generator0", {10});
    food = ProvisionStore("StorageA0", 2);
    AddShelves();
    LoadAll();
    Store(generator, 1);  // covers the one fuel crate of the day
    Store(food, 2);
    base->DeliverSupplies(1, 0, 0);  // one on the shelf
    for (bool weak : {true, false, true, false, false}) Resident(weak);
    ASSERT_EQ(block->FoodNeed(), 6);
    data->ResetLedger();
    // Five residents need 6 crates. With 2 stored and 1 on the shelf, 3 are ordered at 80 each,
    // which makes 240 and brings the shelf to 1 + 3 = 4.
    base->AutoSupply();
    EXPECT_EQ(Amount(LedgerCategory::ResourcesCost), -240);
    EXPECT_EQ(Count(LedgerCategory::ResourcesCost), 3);
    EXPECT_EQ(base->provisionShelf->StockCount(), 4);
    EXPECT_EQ(base->fuelShelf->StockCount(), 0);
    EXPECT_EQ(base->medkitShelf->StockCount(), 0);  // no medkit storage: never ordered
}

TEST_F(BaseResourcesTest, AutoSupplyBooksWhateverTheBalance) {
    generator = Generator("Generator0", {10});
    // A use of 5 units needs two crates of fuel at 4 units each, and none is stored, so both are
    // ordered.
    food = ProvisionStore("StorageA0", 5);
    AddShelves();
    LoadAll();
    Resident();
    // Less than the 200 the order costs: the booking is not refused and the balance falls to -100.
    data->SetMoney(100);
    data->ResetLedger();
    base->AutoSupply();
    EXPECT_EQ(Amount(LedgerCategory::ResourcesCost), -80 - 2 * 60);  // one provision, two fuel
    EXPECT_EQ(data->Money(), 100 - 200);
    EXPECT_EQ(base->fuelShelf->StockCount(), 2);
}

TEST_F(BaseResourcesTest, AutoSupplyBuysMedkitsForTheWeakenedOnceTheirStorageIsBuilt) {
    generator = Generator("Generator0", {10});
    medkits = MedkitStore("StorageB0");
    AddShelves();
    LoadAll();
    Store(generator, 1);
    Store(medkits, 1);
    // Three weakened residents need three medkits. One is in storage, so two are bought at 200
    // each.
    for (int i = 0; i < 3; ++i) Resident(true);
    data->ResetLedger();
    base->DeliverSupplies(0, 0, 0);
    base->AutoSupply();
    EXPECT_EQ(base->medkitShelf->StockCount(), 2);
    // Provisions for 4.5 food units (5 crates) and the two medkits.
    EXPECT_EQ(Amount(LedgerCategory::ResourcesCost), -5 * 80 - 2 * 200);
}

TEST_F(BaseResourcesTest, AutoSupplyOrdersNothingWhenStoresAndShelvesCoverTheNeed) {
    generator = Generator("Generator0", {10});
    food = ProvisionStore("StorageA0");
    AddShelves();
    LoadAll();
    Store(generator, 1);
    Store(food, 1);
    // One crate stored and one on the shelf together cover the two residents, and the stored fuel
    // covers the day, so nothing may be booked.
    base->DeliverSupplies(1, 0, 0);
    Resident();
    Resident();
    data->ResetLedger();
    base->AutoSupply();
    EXPECT_EQ(Count(LedgerCategory::ResourcesCost), 0);
    EXPECT_EQ(base->provisionShelf->StockCount(), 1);
}

}  // namespace
