#pragma once
// A headless base for tests of the buildings, the base manager and the shop: the money
// keeper (its own start-up off, the ledger fresh), the day counter, the base manager, and
// helpers that add buildings with storage areas, put crates into them and admit plain
// residents (survivors without a body: enough for food, medicine and the day end).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/base/BaseManager.h"
#include "game/base/BedBuilding.h"
#include "game/base/DefenseBuilding.h"
#include "game/base/GeneratorBuilding.h"
#include "game/base/StockBuilding.h"
#include "game/base/StorageBuilding.h"
#include "game/base/SupplyArea.h"
#include "game/base/SupplyShelf.h"
#include "game/core/GameDataManager.h"
#include "game/days/DayManager.h"
#include "game/player/SupplyItem.h"
#include "game/player/SupplyTrolley.h"
#include "game/survivors/BaseResidents.h"
#include "game/survivors/Survivor.h"
#include "game/survivors/SurvivorAnimParams.h"
#include "game/ui/HintPanel.h"
#include "tests/game/core/FrameFixture.h"

namespace gw::testing {

class BaseFixture : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        GameUtils::SetAutoSupplyEnabled(false);
        GameObject* managers = CreateObject("Managers");
        data = managers->AddComponent<GameDataManager>();
        days = managers->AddComponent<DayManager>();
        data->SetEnabled(false);  // the tests set the day and the money themselves
        data->ResetLedger();
        base = CreateObject("BaseManager")->AddComponent<BaseManager>();
        block = CreateObject("BaseResidents")->AddComponent<BaseResidents>();
        CreateObject("HintPanel")->AddComponent<HintPanel>();  // "NOT_ENOUGH_MONEY" and the like
    }
    void TearDown() override {
        GameUtils::SetAutoSupplyEnabled(false);
        FrameFixture::TearDown();
    }

    void Frame() { engine->Step(1.f / 60.f); }

    /// A building of type B named `name`, not built; per-level values are set by the caller.
    template <class B>
    B* MakeBuilding(const std::string& name, int buildPrice,
                    std::vector<int> upgradePrices = {100, 200, 0}) {
        GameObject* go = CreateObject(name);
        B* b = go->template AddComponent<B>();
        b->saveKey = name;
        b->buildPrice = buildPrice;
        b->upgradePrices = std::move(upgradePrices);
        return b;
    }

    /// A storage area (areaKind 0 fuel, 1 provisions, 2 medkits) linked to the building.
    SupplyArea* AreaFor(Building* building, int areaKind) {
        GameObject* go = CreateObject(building->gameObject()->name + "Area", building->transform());
        go->tag = "BaseArea";
        auto* area = go->AddComponent<SupplyArea>();
        area->saveKey = building->saveKey + "Area";
        area->areaKind = areaKind;
        building->LinkSupplyArea(area);
        return area;
    }

    GeneratorBuilding* Generator(const std::string& name, std::vector<int> output, int price = 0) {
        auto* g = MakeBuilding<GeneratorBuilding>(name, price);
        g->powerOutput = std::move(output);
        AreaFor(g, 0);
        base->generatorBuildings.push_back(Ref<GeneratorBuilding>(g));
        return g;
    }
    StorageBuilding* ProvisionStore(const std::string& name, int use = 1, int price = 0) {
        auto* s = MakeBuilding<StorageBuilding>(name, price);
        s->capacity = {10, 15, 20};
        s->powerUse = {use, use + 1, use + 2};
        AreaFor(s, 1);
        base->storageABuildings.push_back(Ref<StorageBuilding>(s));
        return s;
    }
    StockBuilding* MedkitStore(const std::string& name, int use = 1, int price = 0) {
        auto* s = MakeBuilding<StockBuilding>(name, price);
        s->levelAmount = {4, 8, 12};
        s->powerUse = {use, use + 1, use + 2};
        AreaFor(s, 2);
        base->storageBBuildings.push_back(Ref<StockBuilding>(s));
        return s;
    }
    BedBuilding* Beds(const std::string& name, bool second, int beds, int use = 1, int price = 0) {
        auto* b = MakeBuilding<BedBuilding>(name, price);
        b->beds = {beds, beds + 2, beds + 4};
        b->powerUse = {use, use + 1, use + 2};
        b->secondGroup = second;
        auto& group = second ? base->bedBuildingsSecondGroup : base->bedBuildingsFirstGroup;
        b->buildingIndex = static_cast<int>(group.size());
        group.push_back(Ref<BedBuilding>(b));
        return b;
    }
    DefenseBuilding* Defense(const std::string& name, std::vector<float> factors, int use = 1,
                             int price = 0) {
        auto* d = MakeBuilding<DefenseBuilding>(name, price);
        d->damageFactor = std::move(factors);
        d->powerUse = {use, use + 1, use + 2};
        base->defenseBuildings.push_back(Ref<DefenseBuilding>(d));
        return d;
    }

    /// A crate object without a body: areas count it when told it arrived.
    SupplyItem* Crate(SupplyKind kind) {
        auto* crate = CreateObject("Crate")->AddComponent<SupplyItem>();
        crate->kind = kind;
        return crate;
    }
    /// `count` crates of the area's kind put into the building's area.
    void Store(Building* building, int count) {
        SupplyArea* area = building->supplyArea.Get();
        ASSERT_NE(area, nullptr);
        const SupplyKind kind = area->areaKind == 0   ? SupplyKind::Fuel
                                : area->areaKind == 1 ? SupplyKind::Provisions
                                                      : SupplyKind::Medkits;
        for (int i = 0; i < count; ++i) area->AddItem(Crate(kind));
    }

    /// A plain survivor (an animator for its moods, no body) admitted to the block.
    Survivor* Resident(bool weakened = false, bool infected = false, Sex sex = Sex::Male) {
        Survivor* s = Plain(weakened, infected, sex);
        block->AdmitResident(s);
        return s;
    }
    Survivor* Plain(bool weakened = false, bool infected = false, Sex sex = Sex::Male) {
        GameObject* go = CreateObject("Survivor" + std::to_string(++survivorCount_));
        auto* animator = go->AddComponent<Animator>();
        auto* s = go->AddComponent<Survivor>();
        s->animator = Ref<Animator>(animator);
        s->sex = sex;
        s->isWeakened = weakened;
        s->MutableProfile().isInfected = infected;
        return s;
    }
    static bool IsSad(const Survivor* s) {
        const Animator* a = s->animator.Get();
        return a && a->GetBool(survivor_anim::kSad);
    }

    /// Builds every building of the base as a load without saved records would (the free
    /// ones build themselves), then balances the power.
    void LoadAll() { base->Restore(); }

    int Amount(LedgerCategory type) const { return data->Ledger().at(type).amount; }
    int Count(LedgerCategory type) const { return data->Ledger().at(type).count; }
    bool MessageShown() const {
        const HintPanel* hints = HintPanel::Existing();
        return hints && hints->MessageShown();
    }

    GameDataManager* data = nullptr;
    DayManager* days = nullptr;
    BaseManager* base = nullptr;
    BaseResidents* block = nullptr;

private:
    int survivorCount_ = 0;
};

}  // namespace gw::testing
