// The base as the game ships it: the base prefab with its buildings and shelves, the crates,
// and the texts they name.
#include <gtest/gtest.h>

#include <set>

#include "engine/physics/Collider.h"
#include "game/base/BedBuilding.h"
#include "game/base/DefenseBuilding.h"
#include "game/base/GeneratorBuilding.h"
#include "game/base/StockBuilding.h"
#include "game/base/StorageBuilding.h"
#include "game/base/SupplyArea.h"
#include "game/base/SupplyShelf.h"
#include "game/core/GameUtils.h"
#include "tests/game/base/BaseFixture.h"

using namespace gw;

namespace {

// Loads the shipped base prefab into a scene with a few managers and checks its data instead of
// playing it. SetUp leaves the fresh base in the shared pointers, and each test reads that base
// through its building lists, shelves and crate templates. Most checks compare values that have to
// agree with each other, such as list lengths per level, save keys and text keys, so a prefab edit
// that changes one without the other fails here. Just one test calls Restore; the others look at
// the buildings as they were instantiated.
class BaseContentTest : public gw::testing::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        GameObject* managers = CreateObject("Managers");
        data = managers->AddComponent<GameDataManager>();
        managers->AddComponent<DayManager>();
        // Switched off before the ledger is reset, so the money keeper's own start-up does not run
        // over the state the tests begin with.
        data->SetEnabled(false);
        data->ResetLedger();
        GameObject* go = Instantiate("prefabs/BuildingsBase.json");
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use base without a null check.
        ASSERT_NE(go, nullptr);
        base = go->GetComponent<BaseManager>();
        ASSERT_NE(base, nullptr);
    }
    // Localize hands an unknown key back unchanged, so a result equal to the key counts as a
    // missing text. A text spelled exactly like its key would fail too.
    static bool Localized(const std::string& key) {
        return !key.empty() && GameUtils::Localize(key) != key;
    }

    GameDataManager* data = nullptr;
    BaseManager* base = nullptr;
};

TEST_F(BaseContentTest, TheBaseHoldsEveryBuildingInItsFixedOrder) {
    EXPECT_EQ(base->generatorBuildings.size(), 2u);
    EXPECT_EQ(base->storageABuildings.size(), 2u);
    EXPECT_EQ(base->bedBuildingsFirstGroup.size(), 4u);
    EXPECT_EQ(base->bedBuildingsSecondGroup.size(), 3u);
    EXPECT_EQ(base->storageBBuildings.size(), 1u);
    EXPECT_EQ(base->defenseBuildings.size(), 2u);
    ASSERT_TRUE(base->provisionShelf && base->medkitShelf && base->fuelShelf);
    const std::vector<Building*> all = base->AllBuildings();
    // The lists above give 2 + 2 + 4 + 3 + 1 + 2 = 14 buildings, and the three shelves make 17. A
    // new building has to change both its list's count and this total.
    EXPECT_EQ(all.size(), 17u);
    // Scripts and the base menu name the buildings by kind and index.
    EXPECT_EQ(all.front()->gameObject()->name, "Generator0");
    EXPECT_EQ(SceneManager::Find("BedsSecond2")->GetComponent<BedBuilding>(),
              base->bedBuildingsSecondGroup[2].Get());
    // The index restarts at 0 in each bed group, so secondGroup is what tells two buildings with
    // the same index apart.
    for (std::size_t i = 0; i < base->bedBuildingsSecondGroup.size(); ++i) {
        EXPECT_TRUE(base->bedBuildingsSecondGroup[i]->secondGroup);
        EXPECT_EQ(base->bedBuildingsSecondGroup[i]->buildingIndex, static_cast<int>(i));
    }
    for (std::size_t i = 0; i < base->bedBuildingsFirstGroup.size(); ++i) {
        EXPECT_FALSE(base->bedBuildingsFirstGroup[i]->secondGroup);
        EXPECT_EQ(base->bedBuildingsFirstGroup[i]->buildingIndex, static_cast<int>(i));
    }
}

TEST_F(BaseContentTest, EveryBuildingHasItsKeyValuesForEachLevelAndItsTexts) {
    // One set collects the keys of buildings, shelf stocks, supply areas and residents, because
    // two owners of one key would overwrite each other's record. insert(...).second is false for a
    // key already taken.
    std::set<std::string> keys;
    for (Building* b : base->AllBuildings()) {
        const std::string& name = b->gameObject()->name;
        EXPECT_TRUE(keys.insert(b->saveKey).second) << name;
        EXPECT_FALSE(b->saveKey.empty()) << name;
        // The number of upgrade prices sets the number of levels, and the per-level lists below
        // are measured against it. A shorter list would have no entry for the last level.
        const std::size_t levels = b->upgradePrices.size();
        EXPECT_EQ(levels, 3u) << name;
        EXPECT_TRUE(Localized(b->nameKey)) << name;
        EXPECT_EQ(b->statIcons.size(), b->statLabels.size()) << name;
        EXPECT_EQ(b->LevelValues().size(), b->statLabels.size()) << name;
        for (const std::string& label : b->statLabels)
            EXPECT_TRUE(Localized(label)) << name << " " << label;
        EXPECT_NE(b->model.Get(), nullptr) << name;
        // A failed cast gives null, so each block runs just for buildings of its type. One
        // building can pass through several blocks.
        if (auto* g = dynamic_cast<GeneratorBuilding*>(b)) {
            EXPECT_EQ(g->powerOutput.size(), levels) << name;
        }
        if (auto* p = dynamic_cast<PoweredBuilding*>(b)) {
            EXPECT_EQ(p->powerUse.size(), levels) << name;
            EXPECT_FALSE(p->lights.empty()) << name;
        }
        if (auto* s = dynamic_cast<StorageBuilding*>(b)) {
            EXPECT_EQ(s->capacity.size(), levels) << name;
        }
        if (auto* s = dynamic_cast<StockBuilding*>(b)) {
            EXPECT_EQ(s->levelAmount.size(), levels) << name;
        }
        if (auto* s = dynamic_cast<BedBuilding*>(b)) {
            EXPECT_EQ(s->beds.size(), levels) << name;
        }
        if (auto* s = dynamic_cast<DefenseBuilding*>(b)) {
            EXPECT_EQ(s->damageFactor.size(), levels) << name;
            // Both ends are excluded: an unbuilt defense already reports a factor of 1, so a level
            // with 1 would bring nothing for its price.
            for (float f : s->damageFactor) EXPECT_TRUE(f > 0.f && f < 1.f) << name;
        }
        if (auto* shelf = dynamic_cast<SupplyShelf*>(b)) {
            EXPECT_EQ(shelf->capacity.size(), levels) << name;
            // The last level's capacity needs a slot for each crate; spare slots are allowed.
            EXPECT_GE(shelf->slots.size(), static_cast<std::size_t>(shelf->capacity.back()))
                << name;
            // A shelf owns two records, its building state and its stock, so the stock key must
            // differ from the shelf's own saveKey, which is already in the set.
            EXPECT_FALSE(keys.count(shelf->stockKey)) << name;
            keys.insert(shelf->stockKey);
            EXPECT_TRUE(Localized("GOOD") && Localized("BAD"));
            ASSERT_NE(shelf->deliveryArea.Get(), nullptr) << name;
        } else {
            EXPECT_TRUE(Localized(b->descriptionKey)) << name;
        }
        // A building without a supply area is valid and skips these checks; one that has an area
        // needs the tag and a trigger collider on it.
        if (SupplyArea* area = b->supplyArea.Get()) {
            EXPECT_TRUE(keys.insert(area->saveKey).second) << name;
            EXPECT_TRUE(area->gameObject()->CompareTag("BaseArea")) << name;
            Collider* trigger = area->GetComponent<Collider>();
            ASSERT_NE(trigger, nullptr) << name;
            EXPECT_TRUE(trigger->isTrigger()) << name;
        }
    }
    // The residents' record keeps a key of its own.
    EXPECT_FALSE(keys.count(CreateObject("BaseResidents")->AddComponent<BaseResidents>()->saveKey));
}

// Area kinds and shelf ids are numbered differently: fuel is area kind 0 but shelf 2, and
// provisions are area kind 1 but shelf 0. One must not be used in place of the other.
TEST_F(BaseContentTest, TheShelvesDeliverToTheStoresOfTheirKind) {
    EXPECT_EQ(base->provisionShelf->deliveryArea->areaKind, 1);
    EXPECT_EQ(base->medkitShelf->deliveryArea->areaKind, 2);
    EXPECT_EQ(base->fuelShelf->deliveryArea->areaKind, 0);
    EXPECT_EQ(base->provisionShelf->shelfId, 0);
    EXPECT_EQ(base->medkitShelf->shelfId, 1);
    EXPECT_EQ(base->fuelShelf->shelfId, 2);
    // The day-3 lesson loads ten crates onto the trolley: a full provision and fuel shelf.
    EXPECT_EQ(base->provisionShelf->capacity[0] + base->fuelShelf->capacity[0], 10);
}

TEST_F(BaseContentTest, ANewGameStartsWithThePoweredFreeBuildings) {
    base->Restore();
    std::vector<std::string> built;
    for (Building* b : base->AllBuildings())
        if (b->Built()) built.push_back(b->gameObject()->name);
    // The whole list is compared, so the order counts as well: it follows AllBuildings, where the
    // shelves come after the other buildings. Giving another building a price of 0 would add it
    // here.
    EXPECT_EQ(built, (std::vector<std::string>{"Generator0", "StorageA0", "BedsFirst0",
                                               "ProvisionShelf", "MedkitShelf", "FuelShelf"}));
    // The free buildings must leave the starting balance untouched.
    EXPECT_EQ(data->Money(), GameDataManager::kStartMoney);
    // Output equal to use is enough; power falls short only when use is greater.
    EXPECT_GE(base->PowerOutput(), base->PowerUse());
    for (PoweredBuilding* p : base->PoweredBuildings())
        if (p->Built()) {
            EXPECT_TRUE(p->Powered()) << p->gameObject()->name;
        }
    EXPECT_EQ(base->totalBeds, 4);
    EXPECT_FALSE(base->MedkitStorageBuilt());
    // Nothing of an unbuilt building shows.
    EXPECT_FALSE(SceneManager::Find("Defense0")->GetComponent<Building>()->model->activeSelf());
    EXPECT_TRUE(base->generatorBuildings[0]->model->activeSelf());
}

// The crate's body and collider links are checked along with its kind. The ASSERT ends the whole
// test, so a missing template also leaves the kinds after it unchecked.
TEST_F(BaseContentTest, EachCrateTemplateMakesItsOwnKind) {
    for (SupplyKind kind : {SupplyKind::Provisions, SupplyKind::Medkits, SupplyKind::Fuel}) {
        SupplyItem* crate = SupplyArea::CreateCrate(*base, kind);
        ASSERT_NE(crate, nullptr);
        EXPECT_EQ(crate->kind, kind);
        EXPECT_NE(crate->body.Get(), nullptr);
        EXPECT_NE(crate->collider.Get(), nullptr);
    }
}

}  // namespace
