// The base's prices against the money a day brings: two weeks with the shipped buildings,
// the real day start and day end, and the arrivals of the spawner's ranges. A careful player
// (right verdicts, supplies bought, buildings when they are needed and affordable) grows the
// base; a careless one (everyone admitted, nothing bought) goes broke.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/base/BedBuilding.h"
#include "game/base/GeneratorBuilding.h"
#include "game/base/StockBuilding.h"
#include "game/base/StorageBuilding.h"
#include "game/days/DailyReportScreen.h"
#include "game/flow/BaseDay.h"
#include "game/flow/GameFlow.h"
#include "tests/game/base/BaseFixture.h"

using namespace gw;

namespace {

class BaseBalanceTest : public gw::testing::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        GameUtils::SetAutoSupplyEnabled(false);
        GameObject* managers = CreateObject("Managers");
        data = managers->AddComponent<GameDataManager>();
        flow = managers->AddComponent<GameFlow>();
        flow->requireFullScene = false;  // a few managers, not the game scene
        flow->SetEnabled(false);
        days = managers->AddComponent<DayManager>();
        data->SetEnabled(false);
        data->ResetLedger();
        base = Instantiate("prefabs/BuildingsBase.json")->GetComponent<BaseManager>();
        block = CreateObject("BaseResidents")->AddComponent<BaseResidents>();
        base->Restore();
    }

    /// The crates the player carries into the stores (what the trolley does in the game).
    void Carry(Building* building, SupplyKind kind, int count) {
        for (int i = 0; i < count; ++i) {
            auto* crate = CreateObject("Crate")->AddComponent<SupplyItem>();
            crate->kind = kind;
            building->supplyArea->AddItem(crate);
        }
    }
    /// Buys `count` crates of `price` and stores them, like an order plus a trolley run.
    void Supply(Building* store, SupplyKind kind, int count, int price) {
        if (count <= 0 || !store) return;
        data->BookMoney(LedgerCategory::ResourcesCost, -price * count, count);
        Carry(store, kind, count);
    }
    Survivor* Arrive(bool infected, Sex sex) {
        GameObject* go = CreateObject("Survivor");
        auto* s = go->AddComponent<Survivor>();
        s->sex = sex;
        s->MutableProfile().isInfected = infected;
        return s;
    }
    void Admit(Survivor* s) {
        data->BookMoney(LedgerCategory::MoveToBlock, 350, 1);
        if (BedBuilding* beds = base->RandomBedBuildingWithFreeBed())
            beds->AddOccupant(s, s->Removed);
        block->AdmitResident(s);
    }
    /// Buys the first affordable building of the list that is not built, keeping a reserve.
    bool BuyFirst(const std::vector<std::string>& names, int reserve) {
        for (const std::string& name : names) {
            Building* b = SceneManager::Find(name)->GetComponent<Building>();
            if (b->Built()) continue;
            if (data->Money() - b->BuildPrice() < reserve) return false;
            b->Buy();
            return b->Built();
        }
        return false;
    }
    int BuiltCount() const {
        int n = 0;
        for (const Building* b : base->AllBuildings()) n += b->Built() ? 1 : 0;
        return n;
    }

    /// One working day: morning, the day's arrivals, the player's choices, the day end.
    void PlayDay(int day, bool careful) {
        data->ResetLedger();
        days->SetDay(day);
        StartBaseDay(base, block, day);
        Run(0.2f);
        const int healthy = day == 3 ? 0 : Random::Range(2, 4);
        const int infected = day == 3 ? 0 : Random::Range(1, 4);
        for (int i = 0; i < healthy + infected; ++i) {
            Survivor* s = Arrive(i >= healthy, Random::Range(0, 2) == 0 ? Sex::Female : Sex::Male);
            if (careful && s->Profile().isInfected) {
                data->BookMoney(LedgerCategory::LiquidationReward, 900, 1);
                Destroy(s->gameObject());
            } else {
                Admit(s);
            }
        }
        if (careful) {
            if (DayManager::IsEvacuationDay(day)) {
                // Healthy women board the red truck, everyone else the blue one.
                std::vector<Ref<Survivor>> leaving = block->residents;
                for (const Ref<Survivor>& r : leaving) {
                    Survivor* s = r.Get();
                    block->RemoveResident(s);
                    (s->GetSex() == Sex::Female ? block->redTruckList : block->blueTruckList)
                        .push_back(r);
                }
            }
            auto* store = base->storageABuildings[0].Get();
            auto* generator = base->generatorBuildings[0].Get();
            Supply(store, SupplyKind::Provisions, block->FoodNeed() - base->provisionsStored, 80);
            Supply(generator, SupplyKind::Fuel, base->FuelNeedAllBuilt() + 1 - base->fuelStored,
                   60);
            // Beds before they run out, power before it does, then the rest of the base.
            if (block->ResidentsCount() + 3 > base->totalBeds)
                BuyFirst({"BedsFirst1", "BedsFirst2", "BedsFirst3", "BedsSecond0", "BedsSecond1",
                          "BedsSecond2"},
                         400);
            if (base->PowerUseAllBuilt() + 3 > base->PowerOutput()) {
                if (!generator->IsMaxLevel() && data->Money() - generator->UpgradePrice() >= 400)
                    generator->Upgrade();
                else
                    BuyFirst({"Generator1"}, 400);
            }
            BuyFirst({"StorageB0", "Defense0", "StorageA1", "Defense1"}, 1500);
            base->RecomputeAll();
        }
        flow->CloseDay();
        if (DailyReportScreen* report = DailyReportScreen::Existing()) report->Show(false);
        Run(3.f);  // deaths and evacuations finish
    }

    GameDataManager* data = nullptr;
    GameFlow* flow = nullptr;
    DayManager* days = nullptr;
    BaseManager* base = nullptr;
    BaseResidents* block = nullptr;
};

TEST_F(BaseBalanceTest, ACarefulPlayerGrowsTheBaseOverTwoWeeks) {
    const int startBuilt = BuiltCount();
    int lowest = data->Money();
    for (int day = 1; day <= 14; ++day) {
        PlayDay(day, true);
        lowest = std::min(lowest, data->Money());
    }
    RecordProperty("bought", BuiltCount() - startBuilt);
    RecordProperty("money", data->Money());
    EXPECT_GE(lowest, 0);
    EXPECT_GE(BuiltCount() - startBuilt, 6);  // most of the base bought within two weeks
    EXPECT_TRUE(base->MedkitStorageBuilt());
    EXPECT_EQ(block->WeakenedCount(), 0);
}

TEST_F(BaseBalanceTest, ACarelessPlayerGoesBroke) {
    for (int day = 1; day <= 7; ++day) PlayDay(day, false);
    EXPECT_LT(data->Money(), 0);
}

}  // namespace
