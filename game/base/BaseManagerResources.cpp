// The base's totals over its buildings, the power balance and the supplies.
#include <algorithm>

#include "game/base/BaseManager.h"
#include "game/base/BedBuilding.h"
#include "game/base/DefenseBuilding.h"
#include "game/base/GeneratorBuilding.h"
#include "game/base/ResidentCounts.h"
#include "game/base/StockBuilding.h"
#include "game/base/StorageBuilding.h"
#include "game/base/SupplyShelf.h"
#include "game/core/GameDataManager.h"

namespace gw {

namespace {

// Sums value(b) over the buildings that exist and are built; dead references and unbuilt places
// add nothing, and an empty list gives 0.
template <class B, class Fn>
int SumBuilt(const std::vector<Ref<B>>& list, Fn value) {
    int sum = 0;
    for (const Ref<B>& r : list)
        if (const B* b = r.Get(); b && b->Built()) sum += value(*b);
    return sum;
}

// Counts what the group draws right now: a built building without power adds 0.
template <class B>
int PowerUseOf(const std::vector<Ref<B>>& list) {
    return SumBuilt(list, [](const B& b) { return b.Powered() ? b.PowerUse() : 0; });
}

// Rounds up to whole crates, as a part of a crate cannot be burnt: 8 units need 2 crates, 9 need
// (9 + 3) / 4 = 3. The 4 is the ratio of kPowerPerFuelCrate written out, so the two must change
// together.
int CeilQuarter(int value) {
    return value <= 0 ? 0 : (value + 3) / 4;
}

bool Has(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Harmless when the id is not in the list.
void Drop(std::vector<int>& list, int id) {
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
}

/// The block's figures; none in a scene without residents.
struct Block {
    int residents = 0;
    int weakened = 0;
    int foodNeed = 0;
};

// Returns a copy of the current figures, all zero when there is no ResidentCounts, so callers need
// no null check.
Block Residents() {
    const ResidentCounts* counts = SceneSingleton<ResidentCounts>::Existing();
    if (!counts) return {};
    return {counts->ResidentsCount(), counts->WeakenedCount(), counts->FoodNeed()};
}

}  // namespace

// ---- derived values ----

int BaseManager::PowerUse() const {
    // The real load: a building switched off no longer counts. After a blackout this is 0, and so
    // is FuelNeed.
    int use = 0;
    for (const PoweredBuilding* b : PoweredBuildings())
        if (b->Built() && b->Powered()) use += b->PowerUse();
    return use;
}

// The load if every built building were on. The shop's figures use it, so they do not drop to 0 in
// a blackout.
int BaseManager::PowerUseAllBuilt() const {
    int use = 0;
    for (const PoweredBuilding* b : PoweredBuildings())
        if (b->Built()) use += b->PowerUse();
    return use;
}

int BaseManager::PowerOutput() const {
    return SumBuilt(generatorBuildings, [](const GeneratorBuilding& g) { return g.PowerOutput(); });
}

int BaseManager::FuelNeed() const {
    return CeilQuarter(PowerUse());
}

int BaseManager::FuelNeedAllBuilt() const {
    return CeilQuarter(PowerUseAllBuilt());
}

// Each generator is limited by its fuel or by its output, whichever is lower. With an output of
// 10, 2 crates give min(8, 10) = 8 and 3 crates give min(12, 10) = 10. The cap applies per
// generator, so spare fuel in one does not make up for an empty one.
int BaseManager::FuelCapacity() const {
    return SumBuilt(generatorBuildings, [](const GeneratorBuilding& g) {
        return std::min(kPowerPerFuelCrate * g.storedCount, g.PowerOutput());
    });
}

// Only the first entry is looked at; a later storage that is built does not count.
bool BaseManager::MedkitStorageBuilt() const {
    const StockBuilding* first =
        storageBBuildings.empty() ? nullptr : storageBBuildings.front().Get();
    return first && first->Built();
}

// ---- power ----

void BaseManager::RecomputePower(bool isInit) {
    // Compares output, not fuel: BurnFuel does the weighing of stored crates. An output equal to
    // the use is enough. Without isInit nothing is switched on here, so buildings that went dark
    // stay dark even when the output later suffices.
    if (PowerOutput() < PowerUse()) {
        for (PoweredBuilding* b : PoweredBuildings())
            if (b->Built()) b->SetPoweredQuiet(false);
    } else if (isInit) {
        for (PoweredBuilding* b : PoweredBuildings())
            if (b->Built()) b->SetPoweredQuiet(true);
    }
    // The totals come after the switching, because the groups' power use and damageFactor depend
    // on which buildings are powered.
    RecomputeBedTotals();
    RecomputeStorageATotals();
    RecomputeStorageBTotals();
    RecomputeDefenseTotals();

    // Which supplies-shop entries are locked (nothing built that serves them), connected
    // (built and powered) or disconnected (built, without power).
    std::vector<int> locked, connected, disconnected;
    // Several generators may serve the same id. One that is built connects it whatever the array
    // order: it drops an earlier lock, and a later unbuilt one sees the id connected and leaves
    // it. Generators need no power, so they never disconnect an entry.
    for (const Ref<GeneratorBuilding>& r : generatorBuildings) {
        const GeneratorBuilding* g = r.Get();
        if (!g) continue;
        for (int id : g->ShopIds()) {
            if (g->Built()) {
                Drop(locked, id);
                if (!Has(connected, id)) connected.push_back(id);
            } else if (!Has(locked, id) && !Has(connected, id)) {
                locked.push_back(id);
            }
        }
    }
    // Continues on the same lists, so an id connected by a generator stays connected. One powered
    // building is enough for an id: it clears the other two lists, and the later branches check
    // connected before adding.
    for (const PoweredBuilding* b : PoweredBuildings()) {
        for (int id : b->ShopIds()) {
            if (b->Built() && b->Powered()) {
                Drop(disconnected, id);
                Drop(locked, id);
                if (!Has(connected, id)) connected.push_back(id);
            } else if (b->Built()) {
                if (!Has(connected, id) && !Has(disconnected, id)) disconnected.push_back(id);
            } else if (!Has(locked, id) && !Has(connected, id) && !Has(disconnected, id)) {
                locked.push_back(id);
            }
        }
    }
    HandConnectionStates(locked, connected, disconnected);
}

void BaseManager::HandConnectionStates(const std::vector<int>& lock,
                                       const std::vector<int>& connect,
                                       const std::vector<int>& disconnect) {
    ConnectionStatesChanged.Invoke(lock, connect, disconnect);
}

// ---- totals ----

void BaseManager::RecomputeGeneratorTotals() {
    // The field is set before the events go out, so a listener that reads fuelStored finds the new
    // value.
    fuelStored =
        SumBuilt(generatorBuildings, [](const GeneratorBuilding& g) { return g.storedCount; });
    PowerOutputChanged.Invoke(PowerOutput());
    FuelStoredChanged.Invoke(fuelStored);
}

void BaseManager::RecomputeBedTotals() {
    const auto beds = [](const BedBuilding& b) { return b.Beds(); };
    const int first = SumBuilt(bedBuildingsFirstGroup, beds);
    const int second = SumBuilt(bedBuildingsSecondGroup, beds);
    totalBeds = first + second;
    BedsChanged.Invoke(totalBeds);
    FirstGroupBedsChanged.Invoke(first);
    SecondGroupBedsChanged.Invoke(second);
    // The two group figures count powered buildings only, while PowerUseChanged and
    // FuelNeedShownChanged below count every built one. In a blackout the former read 0 and the
    // latter keep their values.
    FirstGroupPowerUseChanged.Invoke(PowerUseOf(bedBuildingsFirstGroup));
    SecondGroupPowerUseChanged.Invoke(PowerUseOf(bedBuildingsSecondGroup));
    PowerUseChanged.Invoke(PowerUseAllBuilt());
    FuelNeedShownChanged.Invoke(FuelNeedAllBuilt());
    ResidentsAndBedsChanged.Invoke(Residents().residents, totalBeds);
}

void BaseManager::RecomputeStorageATotals() {
    provisionsStored =
        SumBuilt(storageABuildings, [](const StorageBuilding& b) { return b.storedCount; });
    StorageACapacityChanged.Invoke(
        SumBuilt(storageABuildings, [](const StorageBuilding& b) { return b.Capacity(); }));
    StorageAPowerUseChanged.Invoke(PowerUseOf(storageABuildings));
    ProvisionsStoredChanged.Invoke(provisionsStored);
    PowerUseChanged.Invoke(PowerUseAllBuilt());
    FuelNeedShownChanged.Invoke(FuelNeedAllBuilt());
}

void BaseManager::RecomputeStorageBTotals() {
    medkitsStored =
        SumBuilt(storageBBuildings, [](const StockBuilding& b) { return b.storedCount; });
    StorageBLevelTotalChanged.Invoke(
        SumBuilt(storageBBuildings, [](const StockBuilding& b) { return b.LevelAmount(); }));
    StorageBPowerUseChanged.Invoke(PowerUseOf(storageBBuildings));
    MedkitsStoredChanged.Invoke(medkitsStored);
    PowerUseChanged.Invoke(PowerUseAllBuilt());
    FuelNeedShownChanged.Invoke(FuelNeedAllBuilt());
}

void BaseManager::RecomputeDefenseTotals() {
    // Starts from 1 on every pass, otherwise repeated calls would compound the factors. Two
    // powered defenses with factors 0.8 and 0.5 give 0.4, and DamageGate then takes 4 off the gate
    // for a blow of 10. With no powered defense the blow lands in full.
    damageFactor = 1.f;
    for (const Ref<DefenseBuilding>& r : defenseBuildings)
        if (const DefenseBuilding* d = r.Get(); d && d->Built() && d->Powered())
            damageFactor *= d->DamageFactor();
    DefensePowerUseChanged.Invoke(PowerUseOf(defenseBuildings));
    PowerUseChanged.Invoke(PowerUseAllBuilt());
    FuelNeedShownChanged.Invoke(FuelNeedAllBuilt());
}

// The light recount for a change of stock alone: capacity, power use and the shop's entry states
// are not sent again.
void BaseManager::RecountProvisions() {
    provisionsStored =
        SumBuilt(storageABuildings, [](const StorageBuilding& b) { return b.storedCount; });
    ProvisionsStoredChanged.Invoke(provisionsStored);
}

void BaseManager::RecountMedkits() {
    medkitsStored =
        SumBuilt(storageBBuildings, [](const StockBuilding& b) { return b.storedCount; });
    MedkitsStoredChanged.Invoke(medkitsStored);
}

// Sends totalBeds as last computed, so after a change to the beds RecomputeBedTotals has to run
// first.
void BaseManager::RecountResidents() {
    const Block block = Residents();
    ResidentsAndBedsChanged.Invoke(block.residents, totalBeds);
    ResidentsChanged.Invoke(block.residents);
    // Healthy residents are the rest: 12 residents with 3 weakened give 9. The medkit need below
    // is one per weakened resident.
    HealthyResidentsChanged.Invoke(block.residents - block.weakened);
    WeakenedResidentsChanged.Invoke(block.weakened);
    FoodNeedChanged.Invoke(block.foodNeed);
    MedkitNeedChanged.Invoke(block.weakened);
}

void BaseManager::RecomputeAll() {
    // Passing false keeps buildings that are off from being switched on by a mere recount. The
    // generator totals follow separately because RecomputePower does not refresh them.
    RecomputePower(false);
    RecomputeGeneratorTotals();
}

// ---- supplies ----

void BaseManager::DeliverSupplies(int provision, int medkits, int fuel) {
    if (SupplyShelf* s = provisionShelf.Get()) s->Deliver(provision, true);
    if (SupplyShelf* s = medkitShelf.Get()) s->Deliver(medkits, MedkitStorageBuilt());
    if (SupplyShelf* s = fuelShelf.Get()) s->Deliver(fuel, true);
    // Raised once per delivery, after all three shelves have been handled.
    SuppliesDelivered.Invoke();
}

void BaseManager::AutoSupply() {
    GameDataManager* data = GameDataManager::Instance();
    // Orders one kind up to its need. With a need of 10, 4 stored and 3 on the shelf, 3 are
    // missing; for provisions that books -80 * 3 = -240.
    auto order = [data](SupplyShelf* shelf, int stored, int need, int price) {
        if (stored >= need) return;
        const int onShelf = shelf ? shelf->StockCount() : 0;
        // Crates still waiting on the shelf count as supply, otherwise they would be ordered a
        // second time.
        const int missing = need - (stored + onShelf);
        if (missing <= 0) return;
        // Booked whatever the balance: the base orders what it needs.
        if (data) data->BookMoney(LedgerCategory::ResourcesCost, -price * missing, missing);
        if (shelf) shelf->Deliver(missing, true);
    };
    // The orders rely on the cached totals, so the recounts must have run after the last change of
    // stock. The fuel need covers only the buildings that are powered now.
    const Block block = Residents();
    order(provisionShelf.Get(), provisionsStored, block.foodNeed, kProvisionPrice);
    order(fuelShelf.Get(), fuelStored, FuelNeed(), kFuelPrice);
    if (MedkitStorageBuilt()) order(medkitShelf.Get(), medkitsStored, block.weakened, kMedkitPrice);
}

}  // namespace gw
