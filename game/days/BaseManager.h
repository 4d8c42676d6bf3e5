#pragma once
// The walled base: its buildings in a fixed order, the delivery shelves, the residents and
// the quarantine, the day start and day end of the base, and its part of the save. It also
// keeps the base's totals over the buildings (power, beds, stored supplies, the defenses'
// damage factor), balances the power network, delivers bought supplies and orders what the
// base will lack when automatic supply is on.
//
// The work is split by topic: BaseManager.cpp (lists, day start and end, save and restore),
// BaseManagerResources.cpp (totals, power, supplies) and BaseManagerNight.cpp (the gate's and
// the convoy's health). The evacuation line-up is the EvacuationLineUp's; the two trucks'
// lists are kept here and settled at the day end.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/DelayTimer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Event.h"
#include "game/core/SceneSingleton.h"
#include "game/core/SupplyKind.h"

namespace gw {

class BedBuilding;
class Building;
class ConfiscationGrid;
class DefenseBuilding;
class DefensePC;
class EvacuationComputer;
class GeneratorBuilding;
class PoweredBuilding;
class StockBuilding;
class StorageBuilding;
class SupplyItem;
class SupplyShelf;
class SupplyTrolley;
class Survivor;
struct QueuePosition;

/// A resting place of the block handed to a resident: where it stands and its index.
struct RestingPlace {
    Vector3 point{0};
    int index = -1;  // -1: no place was free
};

class BaseManager final : public Component, public SceneSingleton<BaseManager> {
    GW_COMPONENT(BaseManager)
public:
    // Prices of one crate bought by the automatic supply.
    static constexpr int kProvisionPrice = 80;
    static constexpr int kMedkitPrice = 200;
    static constexpr int kFuelPrice = 60;
    // Evacuation day end.
    static constexpr int kEvacueeReward = 1500;
    static constexpr int kMissortPenalty = -250;
    // Day end, per resident.
    static constexpr int kContrabandMissedFine = -100;
    static constexpr int kInfectedResidentPenalty = -1300;
    /// Food units a resident eats: 1, or 1.5 when weakened.
    static constexpr float kWeakenedFoodNeed = 1.5f;
    /// Power units one fuel crate gives.
    static constexpr int kPowerPerFuelCrate = 4;
    static constexpr float kRecountDelay = 0.1f;

    // ---- scene settings ----
    std::string saveKey = "Base";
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
    /// Where the trolley stands every morning.
    Ref<Transform> trolleyHome;
    /// Where the player stands every morning.
    Ref<Transform> playerStartPoint;
    /// Places inside the block where residents stand; placeTaken runs alongside.
    std::vector<Ref<Transform>> restingPlaces;
    /// The most survivors one of the base's lists can hold: every bed of every bed building at
    /// its highest level, or the resting places when there are more of them.
    std::size_t MostSurvivorsHeld() const;
    Ref<DefensePC> defenseComputer;
    Ref<EvacuationComputer> evacuationComputer;
    /// The confiscation tables: the main checkpoint's, then the quarantine check's.
    std::vector<Ref<ConfiscationGrid>> confiscationGrids;

    // ---- runtime state ----
    std::vector<bool> placeTaken;
    std::vector<Ref<Survivor>> residents;    // the residential block, in admission order
    std::vector<Ref<Survivor>> quarantined;  // in admission order
    /// Sent to evacuation today; settled at the day end.
    std::vector<Ref<Survivor>> blueTruckList;
    std::vector<Ref<Survivor>> redTruckList;
    /// Survivors evacuated today (read by the defeat screen).
    int evacuatedCount = 0;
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
    ui::Event<int> QuarantineCountChanged;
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
    /// A resident reached its place in the evacuation line (the line-up listens).
    ui::Event<> EvacueeInPlace;

    void Visit(FieldVisitor& v) override;
    void OnDestroy() override;

    // ---- survivor lists ----
    /// Drops destroyed survivors from both lists.
    void PruneLists();
    int ResidentsCount() const;
    int QuarantineCount() const;
    /// The first survivor in quarantine, or null.
    Survivor* FirstQuarantined() const;
    void AdmitResident(Survivor* survivor);
    void RemoveResident(Survivor* survivor);
    void AdmitToQuarantine(Survivor* survivor);
    void RemoveFromQuarantine(Survivor* survivor);
    /// The quarantine gas (and a lost attack): everyone held in quarantine is removed.
    void ClearQuarantine();
    /// A random free resting place, marked taken. With every place taken it takes none,
    /// logs it and returns index -1 (the draw never loops forever).
    RestingPlace TakeRandomRestingPlace();
    /// Marks a resting place taken or free (a restored resident's bed). Out of range: nothing.
    void SetPlaceTaken(int index, bool taken);
    /// A random built bed building (either group) with a free bed, or null.
    BedBuilding* RandomBedBuildingWithFreeBed() const;

    // ---- accessors ----
    SupplyTrolley* Trolley() const { return trolley.Get(); }
    /// The defense computer of the base, or null.
    DefensePC* DefenseComputer() const { return defenseComputer.Get(); }
    EvacuationComputer* GetEvacuationComputer() const { return evacuationComputer.Get(); }
    /// Table 0 (main checkpoint) or 1 (quarantine check); null when the scene has none.
    ConfiscationGrid* ConfiscationGridAt(int index) const;

    // ---- day and persistence ----
    /// The base's part of a new working day (quarantine progress, food, medicine, fuel).
    void StartDay();
    /// The base's part of the day end (evacuation, missed contraband, infected residents).
    void EndDay();
    /// Every building and both survivor lists into the save store.
    void Save();
    /// Buildings and survivors back from the save store.
    void Restore();
    /// A lost attack night the player gives up: the quarantine is cleared, every resident dies.
    void GiveUpDefense();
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
    // ---- evacuation day ----
    /// A survivor of the evacuation line reached its place: raises EvacueeInPlace.
    void EvacueeReachedPlace();
    /// An evacuation day's desk work is done: the evacuation computer switches on.
    void SwitchOnEvacuationComputer();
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
    int FoodNeed() const;
    int WeakenedCount() const;
    /// The first medkit storage exists and is built (medkits are only bought then).
    bool MedkitStorageBuilt() const;

    /// Every building in the fixed order, shelves last (null entries skipped).
    std::vector<Building*> AllBuildings() const;
    /// The powered buildings in the order of the power walk: StorageA, first beds, second
    /// beds, StorageB, defense.
    std::vector<PoweredBuilding*> PoweredBuildings() const;

private:
    void PlaceMorning();
    void CollapseIfAnyTurned();
    void FeedResidents();
    void BurnFuel();
    void SettleEvacuation();
    void SettleResidents();
    void HandConnectionStates(const std::vector<int>& lock, const std::vector<int>& connect,
                              const std::vector<int>& disconnect);
    Routine QuarantineWatch();
    Routine ResidentWatch();

    std::map<const Survivor*, ui::ListenerId> residentListeners_;
    std::map<const Survivor*, ui::ListenerId> quarantineListeners_;
    TimerHandle recountTimer_ = 0;
    float gateHealth_ = 0.f;
    float convoyHealth_ = 0.f;
};

}  // namespace gw
