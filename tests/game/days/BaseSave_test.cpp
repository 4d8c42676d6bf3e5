// The base's save entries come back as they were: save, restore in a new run, save again
// gives the same entries, with real survivors, real crates and real triggers.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "game/base/BedBuilding.h"
#include "game/base/DefenseBuilding.h"
#include "game/base/GeneratorBuilding.h"
#include "game/base/StockBuilding.h"
#include "game/base/StorageBuilding.h"
#include "game/base/SupplyArea.h"
#include "game/base/SupplyShelf.h"
#include "game/player/SupplyItem.h"
#include "tests/game/survivors/SurvivorFixture.h"

using namespace gw;

namespace {

// Fixture with a whole base built on top of the survivor scene. The building pointers at the end
// are filled by BuildBase, so after StartEngine it has to run again before any of them is used.
class BaseSaveTest : public gw::testing::SurvivorFixture {
protected:
    // The name serves as object name and save key at once, so names must be unique within the base
    // and the same in every run, or a restored entry finds no building. An areaKind below 0, the
    // default, makes a building without a supply area; such a building cannot be passed to
    // DropCrates.
    template <class B>
    B* Site(const std::string& name, const Vector3& at, int price, int areaKind = -1) {
        GameObject* go = CreateObject(name);
        go->transform()->SetPosition(at);
        B* b = go->template AddComponent<B>();
        b->saveKey = name;
        b->buildPrice = price;
        b->upgradePrices = {100, 200, 0};
        if (areaKind >= 0) {
            GameObject* areaObject = CreateObject(name + "Area", go->transform());
            areaObject->tag = "BaseArea";
            auto* trigger = areaObject->AddComponent<BoxCollider>();
            trigger->SetIsTrigger(true);
            // Raised by 1, the box covers heights 0 to 2 above the building's origin, so crates
            // lying on the ground are inside it.
            trigger->SetSize({4, 2, 3});
            trigger->SetCenter({0, 1, 0});
            auto* area = areaObject->AddComponent<SupplyArea>();
            // The area has an entry of its own, apart from the building's: "Generator0" and
            // "Generator0Area" are both looked up in the saved entries.
            area->saveKey = name + "Area";
            area->areaKind = areaKind;
            b->LinkSupplyArea(area);
        }
        return b;
    }
    // A shelf uses two save keys, one for the building and one ending in "Stock" for what lies on
    // it. The id follows the order of base->crateTemplates: 0 provisions, 1 medkits, 2 fuel.
    SupplyShelf* Shelf(const std::string& name, int id, const std::string& crate,
                       const Vector3& at) {
        auto* shelf = Site<SupplyShelf>(name, at, 0);
        shelf->stockKey = name + "Stock";
        shelf->shelfId = id;
        shelf->crateTemplate = crate;
        shelf->capacity = {6, 9};
        GameObject* board = CreateObject(name + "Board", shelf->transform());
        // The board is 0.05 thick, so its top is at 0.125, just under the slots at 0.15.
        board->transform()->SetLocalPosition({0, 0.1f, 0});
        board->AddComponent<BoxCollider>()->SetSize({5, 0.05f, 1});
        GameObject* trigger = CreateObject(name + "Trigger", shelf->transform());
        trigger->tag = "ShelveArea";
        auto* box = trigger->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({5, 2, 1.2f});
        box->SetCenter({0, 1, 0});
        for (int i = 0; i < 6; ++i) {
            GameObject* slot = CreateObject(name + "Slot" + std::to_string(i), shelf->transform());
            // The six slots run from x = -2 to -2 + 0.7 * 5 = 1.5, within the board's half width
            // of 2.5. There are as many slots as the first capacity value.
            slot->transform()->SetLocalPosition({-2.f + 0.7f * static_cast<float>(i), 0.15f, 0});
            shelf->slots.push_back(Ref<Transform>(slot->transform()));
        }
        return shelf;
    }

    /// The same base in every run: what is bought and stored differs, never the layout.
    void BuildBase() {
        // One unit thick and centred at -0.5, the ground has its top face at height 0, where the
        // buildings stand. It reaches 60 units each way, well past the buildings at 30.
        GameObject* ground = CreateObject("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({120, 1, 120});
        block->saveKey = "Base";
        base->crateTemplates = {"prefabs/CrateProvisions.json", "prefabs/CrateMedkits.json",
                                "prefabs/CrateFuel.json"};
        // The last argument is the supply kind of the area: 0 goes with fuel, 1 with provisions
        // and 2 with medkits. This numbering differs from the shelf ids below. The price of 0
        // makes this a building that a new game builds by itself.
        generator = Site<GeneratorBuilding>("Generator0", {30, 0, 0}, 0, 0);
        generator->powerOutput = {8, 12, 16};
        food = Site<StorageBuilding>("StorageA0", {30, 0, 8}, 0, 1);
        food->capacity = {10, 15, 20};
        food->powerUse = {1, 2, 3};
        // Nobody buys this one or the defense building; they are here so that unbought buildings
        // are saved and restored too.
        auto* spareFood = Site<StorageBuilding>("StorageA1", {30, 0, 16}, 900, 1);
        spareFood->capacity = {10};
        spareFood->powerUse = {2};
        firstBeds = Site<BedBuilding>("BedsFirst0", {-30, 0, 0}, 0);
        firstBeds->beds = {4, 6, 8};
        firstBeds->powerUse = {1, 2, 3};
        secondBeds = Site<BedBuilding>("BedsSecond0", {-30, 0, 8}, 600);
        secondBeds->beds = {6, 9, 12};
        secondBeds->powerUse = {1, 2, 3};
        secondBeds->secondGroup = true;
        medkits = Site<StockBuilding>("StorageB0", {30, 0, -8}, 700, 2);
        medkits->levelAmount = {4, 8, 12};
        medkits->powerUse = {1, 2, 3};
        auto* defense = Site<DefenseBuilding>("Defense0", {0, 0, -30}, 1500);
        defense->damageFactor = {0.8f};
        defense->powerUse = {2};
        // The lists hold the same objects as the pointers above. A building left out of its list
        // would exist in the scene without the base knowing it through that list.
        base->generatorBuildings = {Ref<GeneratorBuilding>(generator)};
        base->storageABuildings = {Ref<StorageBuilding>(food), Ref<StorageBuilding>(spareFood)};
        base->bedBuildingsFirstGroup = {Ref<BedBuilding>(firstBeds)};
        base->bedBuildingsSecondGroup = {Ref<BedBuilding>(secondBeds)};
        base->storageBBuildings = {Ref<StockBuilding>(medkits)};
        base->defenseBuildings = {Ref<DefenseBuilding>(defense)};
        base->provisionShelf = Ref<SupplyShelf>(
            Shelf("ProvisionShelf", 0, "prefabs/CrateProvisions.json", {0, 0, -20}));
        base->medkitShelf =
            Ref<SupplyShelf>(Shelf("MedkitShelf", 1, "prefabs/CrateMedkits.json", {8, 0, -20}));
        base->fuelShelf =
            Ref<SupplyShelf>(Shelf("FuelShelf", 2, "prefabs/CrateFuel.json", {16, 0, -20}));
    }

    // The crates come one at a time with a short run after each, so that they do not all start
    // falling in the same frame. A failed assertion leaves only this helper, not the calling test,
    // which is why the tests check the stored amounts afterwards.
    void DropCrates(Building* building, SupplyKind kind, int count) {
        for (int i = 0; i < count; ++i) {
            SupplyItem* crate = SupplyArea::CreateCrate(*base, kind);
            ASSERT_NE(crate, nullptr);
            crate->transform()->SetPosition(building->supplyArea->RandomDropPoint());
            Run(0.1f);
        }
    }

    // Returns a copy, so a snapshot stays as it was while later saves, or a new engine, change the
    // live entries.
    std::map<std::string, std::string, std::less<>> Entries() { return data->saveData().entries; }

    GeneratorBuilding* generator = nullptr;
    StorageBuilding* food = nullptr;
    BedBuilding* firstBeds = nullptr;
    BedBuilding* secondBeds = nullptr;
    StockBuilding* medkits = nullptr;
};

TEST_F(BaseSaveTest, SaveRestoreSaveGivesTheSameEntries) {
    BuildBase();
    SetDay(6);
    RestoreBase();  // a new game: the free buildings build themselves
    ASSERT_TRUE(generator->Built() && food->Built() && firstBeds->Built());
    // Plenty for what follows: 700 and 600 for the two purchases, and three upgrades at no more
    // than 200 each, 1900 at most.
    data->SetMoney(5000);
    medkits->Buy();
    secondBeds->Buy();
    generator->Upgrade();
    food->Upgrade();
    food->Upgrade();
    // The three amounts differ, so supplies counted under the wrong kind would show up in the
    // checks.
    DropCrates(generator, SupplyKind::Fuel, 2);
    DropCrates(food, SupplyKind::Provisions, 3);
    DropCrates(medkits, SupplyKind::Medkits, 1);
    // These go to the shelves, not to the storage areas, so the stored amounts below stay at 2, 3
    // and 1. The first number is the provisions, found again as the shelf's stock count after the
    // restore.
    base->DeliverSupplies(2, 1, 3);
    Run(1.f);
    ASSERT_EQ(base->fuelStored, 2);
    ASSERT_EQ(base->provisionsStored, 3);
    ASSERT_EQ(base->medkitsStored, 1);

    // One profile is reused for all three, so whatever is not set again carries over. The infected
    // flag has to be cleared before Ilse, or she would be infected like Tomas.
    SurvivorProfile profile;
    profile.firstName = "Mara";
    profile.lastName = "Voss";
    profile.age = 31;
    Survivor* a = Spawned(Sex::Female, profile, {-4, 0, 12});
    profile.firstName = "Tomas";
    profile.isInfected = true;
    Survivor* b = Spawned(Sex::Male, profile, {-2, 0, 12});
    profile.firstName = "Ilse";
    profile.isInfected = false;
    Survivor* q = Spawned(Sex::Female, profile, {15, 0, 10});
    ASSERT_TRUE(a && b && q);
    // Houses each survivor by hand. The group flag and building number on the survivor must name
    // the same building that counts it as an occupant, because a restored survivor has only its
    // saved fields to lead it back to its beds.
    for (auto [s, beds] : {std::pair{a, firstBeds}, std::pair{b, secondBeds}}) {
        beds->AddOccupant(s, s->Removed);
        s->housingFlag = beds->secondGroup;
        s->housingNumber = beds->buildingIndex;
        s->bedIndex = block->TakeRandomRestingPlace().index;
        block->AdmitResident(s);
        // Standing on its resting place (one off it would walk there after the restore).
        s->transform()->SetPosition(block->restingPlaces[s->bedIndex]->position());
    }
    // Set so that the save holds more than default values; the weakened state is counted again
    // after the restore.
    b->isWeakened = true;
    block->AdmitToQuarantine(q);
    q->isSettledInQuarantine = true;
    q->quarantineDays = 1;
    Run(3.f);

    SaveBase();
    const auto first = Entries();
    // Names the entries that must exist at the very least. The comparison at the end goes through
    // every saved key, including those not listed here.
    for (const char* key : {"Base", "Generator0", "Generator0Area", "StorageA0", "StorageA1",
                            "BedsFirst0", "BedsSecond0", "StorageB0", "StorageB0Area", "Defense0",
                            "ProvisionShelf", "ProvisionShelfStock", "FuelShelfStock"})
        EXPECT_EQ(first.count(key), 1u) << key;

    // A new run of the program on the same store.
    StartEngine(23);
    BuildBase();
    SetDay(6);
    // Has to come before RestoreBase. Without entries the base would start as a new game, with
    // only the free buildings built.
    data->saveData().entries = first;
    RestoreBase();
    // Survivors may need some frames to come back, so this waits for all of them. The counts
    // matter as much as the flags: with two empty lists the loops would find nothing to object to.
    ASSERT_TRUE(RunUntil(
        [this] {
            for (const auto* list : {&block->residents, &block->quarantined})
                for (const Ref<Survivor>& r : *list)
                    if (!r.Get() || !r->isRestored) return false;
            return block->ResidentsCount() == 2 && block->QuarantineCount() == 1;
        },
        5.f));
    Run(3.f);  // the areas' crates have landed
    EXPECT_EQ(base->fuelStored, 2);
    EXPECT_EQ(base->provisionsStored, 3);
    EXPECT_EQ(base->medkitsStored, 1);
    // Levels count from 0, so one upgrade gives 1 and two give 2.
    EXPECT_EQ(generator->Level(), 1);
    EXPECT_EQ(food->Level(), 2);
    EXPECT_EQ(secondBeds->OccupantCount(), 1);
    // Both bed buildings are at level 0, giving the first value of each list: 4 and 6.
    EXPECT_EQ(base->totalBeds, 4 + 6);
    EXPECT_EQ(block->WeakenedCount(), 1);
    EXPECT_EQ(base->provisionShelf->StockCount(), 2);

    SaveBase();
    const auto second = Entries();
    for (const auto& [key, text] : first) {
        // Stops at a missing key, because at() on the next line would throw without it.
        ASSERT_EQ(second.count(key), 1u) << key;
        EXPECT_EQ(second.at(key), text) << key;
    }
}

TEST_F(BaseSaveTest, AnEmptyBaseEntryRestoresNoSurvivor) {
    BuildBase();
    SetDay(4);
    // A default record turned into text: a well-formed entry that names nobody, unlike the broken
    // text further down.
    BaseSaveRecord empty;
    data->SetEntry("Base", ToJsonText(empty));
    RestoreBase();
    Run(0.5f);
    EXPECT_EQ(block->ResidentsCount(), 0);
    EXPECT_EQ(block->QuarantineCount(), 0);
    // Text that does not parse must leave the block empty and must not stop the restore with an
    // error.
    data->SetEntry("Base", "not json");
    RestoreBase();
    EXPECT_EQ(block->ResidentsCount(), 0);
}

TEST_F(BaseSaveTest, ARestoredQuarantineWithATurnedSurvivorCollapsesTheRest) {
    BuildBase();
    SetDay(4);
    SurvivorProfile profile;
    profile.firstName = "Ada";
    profile.isInfected = true;
    Survivor* turned = Spawned(Sex::Female, profile, {14, 0, 10});
    profile.isInfected = false;
    profile.firstName = "Ben";
    Survivor* healthy = Spawned(Sex::Male, profile, {16, 0, 10});
    turned->isSettledInQuarantine = true;
    turned->isTurned = true;
    turned->quarantineDays = 2;
    // The order of admission decides the places in the list: the turned survivor is 0 and the
    // healthy one 1. The checks after the restore rely on it.
    block->AdmitToQuarantine(turned);
    block->AdmitToQuarantine(healthy);
    SaveBase();
    const auto entries = Entries();

    StartEngine(5);
    BuildBase();
    SetDay(4);
    data->saveData().entries = entries;
    RestoreBase();
    ASSERT_EQ(block->QuarantineCount(), 2);
    Survivor* back = block->quarantined[1].Get();
    EXPECT_FALSE(back->isDead);  // the watch waits for every restore first
    // The collapse comes only as the game runs, so it is waited for, up to 5 seconds. The turned
    // survivor itself must not be marked dead by it.
    ASSERT_TRUE(RunUntil([back] { return back->isDead; }, 5.f));
    EXPECT_FALSE(block->quarantined[0]->isDead);
}

}  // namespace
