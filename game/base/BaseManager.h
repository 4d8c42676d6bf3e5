#pragma once
// The walled base's buildings: the building arrays in a fixed order, the delivery shelves and
// the confiscation tables, the base's totals over the buildings (power, beds, stored supplies,
// the defenses' damage factor), the power balance, the supplies delivered to the shelves and
// what the automatic supply orders, the buildings' part of the morning (fuel burnt), their
// saves, and the figures the shop shows (the residents' ones asked of ResidentCounts).
//
// The work is split by topic: BaseManager.cpp (lists, the morning, save and restore),
// BaseManagerResources.cpp (totals, power, supplies) and BaseManagerNight.cpp (the gate's and
// the convoy's health). The residents and the quarantine are BaseResidents' (survivors/); the
// flow runs both parts of the day in their order.
#include <string>
#include <vector>

#include "engine/core/DelayTimer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Event.h"
#include "game/core/SceneSingleton.h"
#include "game/core/SupplyKind.h"

namespace gw {

class BedBuilding;
class Building;
class ConfiscationGrid;
class DefenseBuilding;
class GeneratorBuilding;
class PoweredBuilding;
class StockBuilding;
class StorageBuilding;
class SupplyShelf;
class SupplyTrolley;

class BaseManager final : public Component, public SceneSingleton<BaseManager> {
    GW_COMPONENT(BaseManager)
public:
    // Prices of one crate bought by the automatic supply.
    static constexpr int kProvisionPrice = 80;
    static constexpr int kMedkitPrice = 200;
    static constexpr int kFuelPrice = 60;
    /// Power units one fuel crate gives.
    static constexpr int kPowerPerFuelCrate = 4;
    static constexpr float kRecountDelay = 0.1f;

    // ---- scene settings ----
    // Building arrays, in the fixed order of every save, restore and walk over all buildings.
    std::vector<Ref<GeneratorBuilding>> generatorBuildings;
    std::vector<Ref<StorageBuilding>> storageABuildings;  // provisions
    std::vector<Ref<BedBuilding>> bedBuildingsFirstGroup;
    std::vector<Ref<BedBuilding>> bedBuildingsSecondGroup;
    std::vector<Ref<StockBuilding>> storageBBuildings;  // medkits
    std::vector<Ref<DefenseBuilding>> defenseBuildings;
    Ref<SupplyShelf> provisionShelf;
    Ref<SupplyShelf> medkitShelf;
    Ref<SupplyShelf> fuelShelf;
    /// One crate prefab per SupplyKind (provisions, medkits, fuel): SupplyArea::CreateCrate.
    std::vector<std::string> crateTemplates;
    Ref<SupplyTrolley> trolley;
    /// The confiscation tables: the main checkpoint's, then the quarantine check's.
    std::vector<Ref<ConfiscationGrid>> confiscationGrids;

    // Night health (BaseManagerNight.cpp); scene settings.
    float gateHealthMax = 100.f;
    float convoyHealthMax = 100.f;

    // Totals over the buildings.
    int totalBeds = 0;
    int provisionsStored = 0;
    int medkitsStored = 0;
    int fuelStored = 0;
    float damageFactor = 1.f;

    // ---- events ----
    /// The supplies-shop entries that are locked, connected and disconnected (the shop marks
    /// its entries by them), after every power balance.
    ui::Event<const std::vector<int>&, const std::vector<int>&, const std::vector<int>&>
        ConnectionStatesChanged;
    ui::Event<int> PowerOutputChanged;
    ui::Event<int> FuelStoredChanged;
    ui::Event<int> BedsChanged;
    ui::Event<int> FirstGroupBedsChanged;
    ui::Event<int> SecondGroupBedsChanged;
    ui::Event<int> FirstGroupPowerUseChanged;
    ui::Event<int> SecondGroupPowerUseChanged;
    ui::Event<int> StorageACapacityChanged;
    ui::Event<int> StorageAPowerUseChanged;
    ui::Event<int> ProvisionsStoredChanged;
    ui::Event<int> StorageBLevelTotalChanged;
    ui::Event<int> StorageBPowerUseChanged;
    ui::Event<int> MedkitsStoredChanged;
    ui::Event<int> DefensePowerUseChanged;
    /// PowerUseAllBuilt.
    ui::Event<int> PowerUseChanged;
    /// FuelNeedAllBuilt.
    ui::Event<int> FuelNeedShownChanged;
    ui::Event<int> ResidentsChanged;
    ui::Event<int> HealthyResidentsChanged;
    ui::Event<int> WeakenedResidentsChanged;
    ui::Event<int> FoodNeedChanged;
    ui::Event<int> MedkitNeedChanged;
    /// (residents, beds).
    ui::Event<int, int> ResidentsAndBedsChanged;
    ui::Event<> SuppliesDelivered;

    void Visit(FieldVisitor& v) override;
    void OnDestroy() override;

    // ---- buildings ----
    /// A random built bed building (either group) with a free bed, or null.
    BedBuilding* RandomBedBuildingWithFreeBed() const;

    // ---- accessors ----
    SupplyTrolley* Trolley() const { return trolley.Get(); }
    /// Table 0 (main checkpoint) or 1 (quarantine check); null when the scene has none.
    ConfiscationGrid* ConfiscationGridAt(int index) const;

    // ---- the morning and persistence ----
    /// Takes that many crates from the provision stores, then the medkit stores, in array
    /// order (never more than they hold): what the block ate and the medkits it used.
    void TakeProvisions(int count);
    void TakeMedkits(int count);
    /// The morning's fuel: the generators burn what the powered buildings need; without
    /// enough stored fuel every powered building goes dark for the day.
    void BurnFuel();
    /// Every total and the residents' figures again, a moment after the morning's changes.
    void RecountSoon();
    /// Every building into the save store.
    void Save();
    /// Buildings back from the save store, their totals and power recomputed.
    void Restore();
    // ---- night (BaseManagerNight.cpp) ----
    float GateHealth() const { return gateHealth_; }
    float ConvoyHealth() const { return convoyHealth_; }
    /// Stores the health and shows its share of the maximum on the defense HUD.
    void SetGateHealth(float value);
    void SetConvoyHealth(float value);
    void ResetGateHealth();
    void ResetConvoyHealth();
    /// A blow on the gate, softened by the defense buildings; the first that breaks it raises
    /// GateBroken (the night is lost).
    void DamageGate(float damage);
    /// A blow on the convoy, never softened; the first that breaks it raises ConvoyBroken.
    void DamageConvoy(float damage);
    ui::Event<> GateBroken;
    ui::Event<> ConvoyBroken;
    /// Day-3 tutorial: the provision and fuel shelves show their task markers.
    void ShowShelfMarkers();
    /// Day-3 tutorial: step 6 once both the provision and the fuel shelf are empty.
    void CheckShelvesEmptied();

    // ---- resources and power ----
    /// Balances the power (all powered buildings off when the output cannot carry the use;
    /// all on when isInit), recomputes the totals and hands the shop its entry states.
    void RecomputePower(bool isInit);
    void RecomputeGeneratorTotals();
    void RecomputeBedTotals();
    void RecomputeStorageATotals();
    void RecomputeStorageBTotals();
    void RecomputeDefenseTotals();
    void RecountProvisions();
    void RecountMedkits();
    /// The residents' figures (asked of ResidentCounts) to the shop.
    void RecountResidents();
    /// Every building total, power balance included.
    void RecomputeAll();
    /// Bought supplies go to the three shelves.
    void DeliverSupplies(int provision, int medkits, int fuel);
    /// Orders what the base will lack tomorrow (automatic supply from day 4).
    void AutoSupply();

    // Derived values.
    int PowerUse() const;
    int PowerUseAllBuilt() const;
    int PowerOutput() const;
    int FuelNeed() const;
    int FuelNeedAllBuilt() const;
    /// The power the generators can give from their stored fuel.
    int FuelCapacity() const;
    /// The first medkit storage exists and is built (medkits are only bought then).
    bool MedkitStorageBuilt() const;

    /// Every building in the fixed order, shelves last (null entries skipped).
    std::vector<Building*> AllBuildings() const;
    /// The powered buildings in the order of the power walk: StorageA, first beds, second
    /// beds, StorageB, defense.
    std::vector<PoweredBuilding*> PoweredBuildings() const;

private:
    void HandConnectionStates(const std::vector<int>& lock, const std::vector<int>& connect,
                              const std::vector<int>& disconnect);
    TimerHandle recountTimer_ = 0;
    float gateHealth_ = 0.f;
    float convoyHealth_ = 0.f;
};

}  // namespace gw
