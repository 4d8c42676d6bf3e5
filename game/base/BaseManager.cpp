/*
 * Works on the base's buildings as a whole: picking and listing them, taking the crates used in
 * the morning, recounting, two steps of the day-3 tutorial, saving and restoring. The list
 * functions resolve the references afresh on each call and skip the dead ones, so their results
 * are for immediate use, not for keeping. TakeCrates itself leaves the cached totals alone;
 * RecountSoon brings them up to date a moment later through RecomputeAll and RecountResidents.
 */
#include "game/base/BaseManager.h"

#include "engine/core/Random.h"
#include "game/base/BedBuilding.h"
#include "game/base/ConfiscationGrid.h"
#include "game/base/DefenseBuilding.h"
#include "game/base/GeneratorBuilding.h"
#include "game/base/StockBuilding.h"
#include "game/base/StorageBuilding.h"
#include "game/base/SupplyShelf.h"
#include "game/days/DayManager.h"
#include "game/player/SupplyTrolley.h"

namespace gw {

namespace {

/// Takes `count` crates from the buildings in array order: a building holding enough gives
/// them all, otherwise it gives what it holds and the walk goes on. Never more than stored.
template <class B>
void TakeCrates(const std::vector<Ref<B>>& buildings, int count) {
    for (const Ref<B>& ref : buildings) {
        if (count <= 0) return;
        B* building = ref.Get();
        if (!building || !building->Built()) continue;
        // Read once before ConsumeStored, because the subtraction below needs the amount held
        // before the crates went. With count 5 and stocks of 3 and 4, the first building gives 3,
        // count falls to 2, and the second gives 2 and ends the walk.
        const int held = building->storedCount;
        if (held >= count) {
            building->ConsumeStored(count);
            return;
        }
        if (held > 0) building->ConsumeStored(held);
        count -= held;
    }
}

/// Appends the buildings of `list` that are still there.
template <class Out, class B>
void AppendLive(std::vector<Out*>& out, const std::vector<Ref<B>>& list) {
    for (const Ref<B>& r : list)
        if (B* b = r.Get()) out.push_back(b);
}

}  // namespace

// Covers the scene settings only. The totals are left out because they are derived from the
// buildings, and so are the current healths and the timer handle.
void BaseManager::Visit(FieldVisitor& v) {
    GW_FIELD(v, generatorBuildings);
    GW_FIELD(v, storageABuildings);
    GW_FIELD(v, bedBuildingsFirstGroup);
    GW_FIELD(v, bedBuildingsSecondGroup);
    GW_FIELD(v, storageBBuildings);
    GW_FIELD(v, defenseBuildings);
    GW_FIELD(v, provisionShelf);
    GW_FIELD(v, medkitShelf);
    GW_FIELD(v, fuelShelf);
    GW_FIELD(v, crateTemplates);
    GW_FIELD(v, trolley);
    GW_FIELD(v, confiscationGrids);
    GW_FIELD(v, gateHealthMax);
    GW_FIELD(v, convoyHealthMax);
}

void BaseManager::OnDestroy() {
    // The pending callback captures this, so it must not outlive the component.
    DelayTimer::Cancel(recountTimer_);
}

// ---- buildings ----

BedBuilding* BaseManager::RandomBedBuildingWithFreeBed() const {
    std::vector<BedBuilding*> withRoom;
    for (const auto* group : {&bedBuildingsFirstGroup, &bedBuildingsSecondGroup})
        for (const Ref<BedBuilding>& r : *group)
            if (BedBuilding* b = r.Get(); b && b->Built() && b->HasFreeBed()) withRoom.push_back(b);
    // An empty list has no index to draw, so a base with every bed taken answers null and callers
    // must check for it.
    if (withRoom.empty()) return nullptr;
    return withRoom[Random::Range(0, static_cast<int>(withRoom.size()))];
}

ConfiscationGrid* BaseManager::ConfiscationGridAt(int index) const {
    if (index < 0 || index >= static_cast<int>(confiscationGrids.size())) return nullptr;
    return confiscationGrids[index].Get();
}

std::vector<Building*> BaseManager::AllBuildings() const {
    std::vector<Building*> out;
    AppendLive(out, generatorBuildings);
    AppendLive(out, storageABuildings);
    AppendLive(out, bedBuildingsFirstGroup);
    AppendLive(out, bedBuildingsSecondGroup);
    AppendLive(out, storageBBuildings);
    AppendLive(out, defenseBuildings);
    for (const Ref<SupplyShelf>* shelf : {&provisionShelf, &medkitShelf, &fuelShelf})
        if (SupplyShelf* s = shelf->Get()) out.push_back(s);
    return out;
}

// Generators and shelves are not in this list, so the power walks never switch them.
std::vector<PoweredBuilding*> BaseManager::PoweredBuildings() const {
    std::vector<PoweredBuilding*> out;
    AppendLive(out, storageABuildings);
    AppendLive(out, bedBuildingsFirstGroup);
    AppendLive(out, bedBuildingsSecondGroup);
    AppendLive(out, storageBBuildings);
    AppendLive(out, defenseBuildings);
    return out;
}

// ---- the morning ----

void BaseManager::TakeProvisions(int count) {
    TakeCrates(storageABuildings, count);
}

void BaseManager::TakeMedkits(int count) {
    TakeCrates(storageBBuildings, count);
}

void BaseManager::RecountSoon() {
    // Restarting the delay folds several calls in quick succession into one recount, run after the
    // last of them.
    DelayTimer::Cancel(recountTimer_);
    recountTimer_ = DelayTimer::Register(
        kRecountDelay,
        [this] {
            // The timer has fired, so the handle is cleared and a later Cancel does not act on a
            // spent one. RecomputeAll goes first because RecountResidents sends totalBeds along
            // with the residents.
            recountTimer_ = 0;
            RecomputeAll();
            RecountResidents();
        },
        {}, false, false, this);
}

void BaseManager::BurnFuel() {
    // The stored fuel is weighed against the power it must give (a crate gives four units);
    // without enough the whole base goes dark for the day.
    if (FuelCapacity() < PowerUse()) {
        // No crate is burnt on this path: the stock stays whole while the buildings are dark.
        for (PoweredBuilding* b : PoweredBuildings())
            if (b->Built()) b->SetPoweredQuiet(false);
        return;
    }
    // The check above guarantees enough crates: capacity counts at most four units per crate, so
    // covering a use of 10 means at least the 3 crates that FuelNeed asks for.
    TakeCrates(generatorBuildings, FuelNeed());
}

// ---- day-3 tutorial ----

void BaseManager::ShowShelfMarkers() {
    if (SupplyShelf* s = provisionShelf.Get()) s->PlaceMarker();
    if (SupplyShelf* s = fuelShelf.Get()) s->PlaceMarker();
}

void BaseManager::CheckShelvesEmptied() {
    DayManager* days = DayManager::Existing();
    // Acts at step 5 of day 3 only, so calls at any other time change nothing.
    if (!days || days->Day() != 3 || days->TutorialStep() != 5) return;
    const SupplyShelf* provisions = provisionShelf.Get();
    const SupplyShelf* fuel = fuelShelf.Get();
    // A shelf the scene lacks counts as empty and does not hold the tutorial up.
    if ((provisions ? provisions->StockCount() : 0) == 0 && (fuel ? fuel->StockCount() : 0) == 0)
        days->SetTutorialStep(6);
}

// ---- persistence ----

void BaseManager::Save() {
    for (Building* b : AllBuildings()) b->Save();
}

void BaseManager::Restore() {
    for (Building* b : AllBuildings()) b->Load();
    // Must follow the loads, since the totals are summed from the restored stocks. The balance may
    // switch buildings off but does not switch on those that were loaded dark.
    RecomputeAll();
}

GW_REGISTER_COMPONENT(BaseManager);

}  // namespace gw
