/*
 * Runs the daily cycle of the base: its survivors, buildings and stores. StartDay sets out the
 * morning, advances the quarantine and, from day 4, feeds the residents and burns fuel before a
 * delayed recount; EndDay settles the trucks and then the residents. Residents and quarantined
 * survivors sit in lists of handles that read null once the survivor is gone, each paired with a
 * listener on its Removed event, so entries should come and go through the Admit and Remove
 * methods. Restore loads the buildings before the survivors, then leaves two coroutines waiting
 * until the survivors are fully restored.
 */
#include "game/days/BaseManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "game/base/BedBuilding.h"
#include "game/base/ConfiscationGrid.h"
#include "game/base/DefenseBuilding.h"
#include "game/base/GeneratorBuilding.h"
#include "game/base/StockBuilding.h"
#include "game/base/StorageBuilding.h"
#include "game/base/SupplyShelf.h"
#include "game/core/GameDataManager.h"
#include "game/days/DayManager.h"
#include "game/defense/DefensePC.h"
#include "game/inspection/EvacuationComputer.h"
#include "game/player/PlayerController.h"
#include "game/player/SupplyTrolley.h"
#include "game/survivors/LuggageItem.h"
#include "game/survivors/Survivor.h"
#include "game/survivors/SurvivorSpawner.h"

namespace gw {

namespace {

const Vector3 kUp(0, 1, 0);

// Day 0 stands for "no day manager", which StartDay treats like the early days without upkeep.
int Today() {
    const DayManager* days = DayManager::Existing();
    return days ? days->Day() : 0;
}

void Book(LedgerCategory type, int money, int count) {
    if (GameDataManager* data = GameDataManager::Instance()) data->BookMoney(type, money, count);
}

// `survivor` must not be null: a handle whose survivor is gone also reads null and would match.
bool Contains(const std::vector<Ref<Survivor>>& list, const Survivor* survivor) {
    return std::any_of(list.begin(), list.end(),
                       [survivor](const Ref<Survivor>& r) { return r.Get() == survivor; });
}

void Erase(std::vector<Ref<Survivor>>& list, const Survivor* survivor) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [survivor](const Ref<Survivor>& r) { return r.Get() == survivor; }),
               list.end());
}

// The result is a separate list of plain pointers, so a walk over it holds even when survivors
// leave the original list on the way. The pointers are meant for use at once, not for keeping.
std::vector<Survivor*> Live(const std::vector<Ref<Survivor>>& list) {
    std::vector<Survivor*> out;
    for (const Ref<Survivor>& r : list)
        if (Survivor* s = r.Get()) out.push_back(s);
    return out;
}

/// Takes `count` crates from the buildings in array order: a building holding enough gives
/// them all, otherwise it gives what it holds and the walk goes on. Never more than stored.
template <class B>
void TakeCrates(const std::vector<Ref<B>>& buildings, int count) {
    // With 3 and 5 crates stored and 6 wanted, the first building gives 3, leaving 3 to find; the
    // second gives those and keeps 2.
    for (const Ref<B>& ref : buildings) {
        if (count <= 0) return;
        B* building = ref.Get();
        if (!building || !building->Built()) continue;
        // Read before ConsumeStored, so the subtraction below uses the amount that was there to
        // give.
        const int held = building->storedCount;
        if (held >= count) {
            building->ConsumeStored(count);
            return;
        }
        if (held > 0) building->ConsumeStored(held);
        count -= held;
    }
}

}  // namespace

void BaseManager::Visit(FieldVisitor& v) {
    GW_FIELD(v, saveKey);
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
    GW_FIELD(v, trolleyHome);
    GW_FIELD(v, playerStartPoint);
    GW_FIELD(v, restingPlaces);
    GW_FIELD(v, defenseComputer);
    GW_FIELD(v, evacuationComputer);
    GW_FIELD(v, confiscationGrids);
    GW_FIELD(v, gateHealthMax);
    GW_FIELD(v, convoyHealthMax);
}

void BaseManager::OnDestroy() {
    DelayTimer::Cancel(recountTimer_);
}

// ---- survivor lists ----

void BaseManager::PruneLists() {
    // remove_if moves the live handles forward in their old order, and erase cuts off the rest.
    auto dead = [](const Ref<Survivor>& r) { return !r.Get(); };
    residents.erase(std::remove_if(residents.begin(), residents.end(), dead), residents.end());
    quarantined.erase(std::remove_if(quarantined.begin(), quarantined.end(), dead),
                      quarantined.end());
}

// Counts live survivors rather than taking the list's size, since dead handles stay in the list
// until the next PruneLists.
int BaseManager::ResidentsCount() const {
    return static_cast<int>(Live(residents).size());
}

int BaseManager::QuarantineCount() const {
    return static_cast<int>(Live(quarantined).size());
}

Survivor* BaseManager::FirstQuarantined() const {
    for (const Ref<Survivor>& r : quarantined)
        if (Survivor* s = r.Get()) return s;
    return nullptr;
}

void BaseManager::AdmitResident(Survivor* survivor) {
    if (!survivor) return;
    PruneLists();
    // A second admission would add another listener, lose the handle of the first and count the
    // survivor twice.
    if (Contains(residents, survivor)) return;
    residentListeners_[survivor] =
        survivor->Removed.AddListener(this, [this](Survivor* s) { RemoveResident(s); });
    residents.push_back(Ref<Survivor>(survivor));
    RecountResidents();
}

void BaseManager::RemoveResident(Survivor* survivor) {
    // Reached both by direct calls and through the Removed event; whichever comes second finds the
    // survivor no longer listed and does nothing.
    if (!survivor || !Contains(residents, survivor)) return;
    if (auto it = residentListeners_.find(survivor); it != residentListeners_.end()) {
        survivor->Removed.RemoveListener(it->second);
        residentListeners_.erase(it);
    }
    // Frees the resting place for TakeRandomRestingPlace; an index outside the list, as for a
    // resident without a place, is ignored there.
    SetPlaceTaken(survivor->bedIndex, false);
    Erase(residents, survivor);
    PruneLists();
    RecountResidents();
}

void BaseManager::AdmitToQuarantine(Survivor* survivor) {
    if (!survivor) return;
    PruneLists();
    if (Contains(quarantined, survivor)) return;
    quarantineListeners_[survivor] =
        survivor->Removed.AddListener(this, [this](Survivor* s) { RemoveFromQuarantine(s); });
    quarantined.push_back(Ref<Survivor>(survivor));
    QuarantineCountChanged.Invoke(QuarantineCount());
}

void BaseManager::RemoveFromQuarantine(Survivor* survivor) {
    if (!survivor || !Contains(quarantined, survivor)) return;
    Erase(quarantined, survivor);
    PruneLists();
    if (auto it = quarantineListeners_.find(survivor); it != quarantineListeners_.end()) {
        survivor->Removed.RemoveListener(it->second);
        quarantineListeners_.erase(it);
    }
    QuarantineCountChanged.Invoke(QuarantineCount());
}

void BaseManager::ClearQuarantine() {
    // Works on a copy and empties the list first, so a RemoveFromQuarantine call during the walk
    // finds nobody and returns. The listeners go before the objects are destroyed, and the count
    // is announced once, as 0, instead of once per survivor.
    const std::vector<Survivor*> held = Live(quarantined);
    quarantined.clear();
    for (Survivor* s : held) {
        if (auto it = quarantineListeners_.find(s); it != quarantineListeners_.end()) {
            s->Removed.RemoveListener(it->second);
            quarantineListeners_.erase(it);
        }
        s->ReleaseClothing();
        Destroy(s->gameObject());
    }
    // Drops the entries of survivors who were already gone and so were not in the walk.
    quarantineListeners_.clear();
    QuarantineCountChanged.Invoke(0);
}

RestingPlace BaseManager::TakeRandomRestingPlace() {
    const int count = static_cast<int>(restingPlaces.size());
    // The flags may be fewer than the places; resize keeps those already set and adds the new ones
    // as free.
    placeTaken.resize(restingPlaces.size(), false);
    // Draw among the free places only, so the draw ends even when few (or none) are left.
    std::vector<int> free;
    for (int i = 0; i < count; ++i)
        if (!placeTaken[i]) free.push_back(i);
    if (free.empty()) {
        LogWarning("BaseManager: every resting place is taken; the resident gets none");
        return {};
    }
    // The draw picks a position in `free`, which is then turned into a place: with places 0 and 2
    // of four taken, `free` is {1, 3}, and a draw of 1 gives place 3.
    const int index = free[Random::Range(0, static_cast<int>(free.size()))];
    placeTaken[index] = true;
    Transform* place = restingPlaces[index].Get();
    return {place ? place->position() : Vector3(0), index};
}

void BaseManager::SetPlaceTaken(int index, bool taken) {
    if (index < 0 || index >= static_cast<int>(restingPlaces.size())) return;
    placeTaken.resize(restingPlaces.size(), false);
    placeTaken[index] = taken;
}

// Each building enters the draw once, whether it has one free bed or five, so the choice is among
// buildings and not among beds.
BedBuilding* BaseManager::RandomBedBuildingWithFreeBed() const {
    std::vector<BedBuilding*> withRoom;
    for (const auto* group : {&bedBuildingsFirstGroup, &bedBuildingsSecondGroup})
        for (const Ref<BedBuilding>& r : *group)
            if (BedBuilding* b = r.Get(); b && b->Built() && b->HasFreeBed()) withRoom.push_back(b);
    if (withRoom.empty()) return nullptr;
    return withRoom[Random::Range(0, static_cast<int>(withRoom.size()))];
}

ConfiscationGrid* BaseManager::ConfiscationGridAt(int index) const {
    if (index < 0 || index >= static_cast<int>(confiscationGrids.size())) return nullptr;
    return confiscationGrids[index].Get();
}

// Save and Restore both walk this list, so a building group missing here would be neither saved
// nor loaded.
std::vector<Building*> BaseManager::AllBuildings() const {
    std::vector<Building*> out;
    auto add = [&out](const auto& list) {
        for (const auto& r : list)
            if (auto* b = r.Get()) out.push_back(b);
    };
    add(generatorBuildings);
    add(storageABuildings);
    add(bedBuildingsFirstGroup);
    add(bedBuildingsSecondGroup);
    add(storageBBuildings);
    add(defenseBuildings);
    for (const Ref<SupplyShelf>* shelf : {&provisionShelf, &medkitShelf, &fuelShelf})
        if (SupplyShelf* s = shelf->Get()) out.push_back(s);
    return out;
}

// Generators and shelves are left out: this is the list that BurnFuel switches off.
std::vector<PoweredBuilding*> BaseManager::PoweredBuildings() const {
    std::vector<PoweredBuilding*> out;
    auto add = [&out](const auto& list) {
        for (const auto& r : list)
            if (auto* b = r.Get()) out.push_back(b);
    };
    add(storageABuildings);
    add(bedBuildingsFirstGroup);
    add(bedBuildingsSecondGroup);
    add(storageBBuildings);
    add(defenseBuildings);
    return out;
}

// ---- day start ----

void BaseManager::PlaceMorning() {
    // Restore calls this as well, so a loaded game begins from the same layout as a new day:
    // defence disarmed, evacuation computer off until SwitchOnEvacuationComputer.
    if (DefensePC* pc = defenseComputer.Get()) pc->SetArmed(false);
    if (EvacuationComputer* pc = evacuationComputer.Get()) pc->SetEnabled(false);
    if (Transform* start = playerStartPoint.Get())
        if (PlayerController* player = PlayerController::Existing()) player->PlaceAt(start);
    SupplyTrolley* cart = trolley.Get();
    Transform* home = trolleyHome.Get();
    if (cart && home) cart->transform()->SetPositionAndRotation(home->position(), home->rotation());
}

void BaseManager::EvacueeReachedPlace() {
    EvacueeInPlace.Invoke();
}

void BaseManager::SwitchOnEvacuationComputer() {
    if (EvacuationComputer* computer = evacuationComputer.Get()) computer->SetEnabled(true);
}

void BaseManager::CollapseIfAnyTurned() {
    const std::vector<Survivor*> held = Live(quarantined);
    // One turned survivor is enough to bring down everyone else in quarantine who is neither
    // turned nor dead; with none turned nothing happens.
    if (std::none_of(held.begin(), held.end(), [](const Survivor* s) { return s->isTurned; }))
        return;
    for (Survivor* s : held)
        if (!s->isTurned && !s->isDead) s->Collapse();
}

void BaseManager::StartDay() {
    PlaceMorning();
    // Everyone is advanced before the check below, so it judges the whole quarantine by its state
    // on the new day.
    for (Survivor* s : Live(quarantined)) s->AdvanceQuarantineDay();
    CollapseIfAnyTurned();
    // Up to day 3 the base uses neither food nor fuel, and the delayed recount is not needed.
    if (Today() <= 3) return;
    FeedResidents();
    BurnFuel();
    // Keeps a single recount pending, since the handle can hold one timer and OnDestroy cancels
    // just that one.
    DelayTimer::Cancel(recountTimer_);
    recountTimer_ = DelayTimer::Register(
        kRecountDelay,
        [this] {
            // The timer has fired, so its handle is forgotten before anything else could try to
            // cancel it.
            recountTimer_ = 0;
            RecomputeAll();
            RecountResidents();
        },
        {}, false, false, this);
}

// Plans the day on local copies of the stock and takes the crates in one go afterwards. Residents
// are served in list order, so when food is short the later ones go without: with 2 crates and
// three healthy residents, the first two eat and the third becomes weakened.
void BaseManager::FeedResidents() {
    float food = static_cast<float>(provisionsStored);
    int meds = medkitsStored;
    float eaten = 0.f;
    int used = 0;
    std::vector<Ref<Survivor>> treated;
    std::vector<Ref<Survivor>> starving;
    for (Survivor* s : Live(residents)) {
        // A medkit is set aside before it is known whether the resident gets food, because it can
        // either cure or merely save a life, as settled below.
        if (meds > 0 && s->isWeakened) {
            treated.push_back(Ref<Survivor>(s));
            ++used;
            --meds;
        }
        // The cure comes at the end, so a resident under treatment still needs the weakened ration
        // today.
        const float need = s->isWeakened ? kWeakenedFoodNeed : 1.f;
        if (food >= need) {
            eaten += need;
            food -= need;
        } else if (s->isWeakened) {
            starving.push_back(Ref<Survivor>(s));
        } else {
            // Not added to `starving`: a healthy resident who misses a meal is weakened first and
            // can starve at the next feeding at the earliest.
            s->isWeakened = true;
            s->SetSad();
        }
    }
    // A crate that is begun counts as used: 2.5 eaten takes 3. As `eaten` cannot exceed the whole
    // number of crates counted at the start, rounding up cannot exceed it either.
    TakeCrates(storageABuildings, static_cast<int>(std::ceil(eaten)));
    TakeCrates(storageBBuildings, used);
    // Deaths wait until the feeding is over, so they do not disturb the walk over the residents. A
    // starving resident with a medkit is struck from `treated`: the medkit is spent on survival,
    // and the weakness stays.
    for (const Ref<Survivor>& r : starving) {
        Survivor* s = r.Get();
        if (!s) continue;
        // A medkit carries a starving weakened resident through the day.
        if (Contains(treated, s))
            Erase(treated, s);
        else
            s->Die(kUp);
    }
    // Those left had both a medkit and food, and are cured.
    for (Survivor* s : Live(treated)) {
        s->isWeakened = false;
        s->ClearSad();
    }
}

void BaseManager::BurnFuel() {
    // The stored fuel is weighed against the power it must give (a crate gives four units);
    // without enough the whole base goes dark for the day.
    if (FuelCapacity() < PowerUse()) {
        // No fuel is taken on a dark day, because the return comes before TakeCrates. By four
        // units a crate, 2 crates give 8, which is too little for a use of 9.
        for (PoweredBuilding* b : PoweredBuildings())
            if (b->Built()) b->SetPoweredQuiet(false);
        return;
    }
    TakeCrates(generatorBuildings, FuelNeed());
}

// ---- day end ----

void BaseManager::EndDay() {
    // Must come before the ledger is read, since it books the very rows that are counted next.
    if (DayManager* days = DayManager::Existing(); days && days->IsEvacuationDay())
        SettleEvacuation();
    // Rebuilt from the two rewarded rows, so evacuees on the wrong truck do not count: 5 correctly
    // sorted and 2 without a rule make 7.
    evacuatedCount = 0;
    if (const GameDataManager* data = GameDataManager::Instance()) {
        const auto& ledger = data->Ledger();
        for (LedgerCategory row :
             {LedgerCategory::EvacuationCorrectlySorted, LedgerCategory::EvacuationNoRule})
            if (auto it = ledger.find(row); it != ledger.end()) evacuatedCount += it->second.count;
    }
    SettleResidents();
}

void BaseManager::SettleEvacuation() {
    // The red truck takes healthy women, the blue one anyone healthy. A healthy man is thus booked
    // as missorted on the red truck but earns the reward on the blue one.
    for (Survivor* s : Live(redTruckList)) {
        if (s->Profile().isInfected || s->GetSex() != Sex::Female)
            Book(LedgerCategory::EvacuationIncorrectlySorted, kMissortPenalty, 1);
        else
            Book(LedgerCategory::EvacuationCorrectlySorted, kEvacueeReward, 1);
    }
    for (Survivor* s : Live(blueTruckList)) {
        if (s->Profile().isInfected)
            Book(LedgerCategory::EvacuationIncorrectlySorted, kMissortPenalty, 1);
        else
            Book(LedgerCategory::EvacuationNoRule, kEvacueeReward, 1);
    }
    // Removes the evacuees and empties both lists, so a second settlement would find nobody to
    // book again.
    for (auto* list : {&redTruckList, &blueTruckList}) {
        for (Survivor* s : Live(*list)) {
            s->ReleaseClothing();
            Destroy(s->gameObject());
        }
        list->clear();
    }
}

void BaseManager::SettleResidents() {
    // Infected residents are collected first and die after the walk, so all the bookings are made
    // before the first death.
    std::vector<Ref<Survivor>> infected;
    for (Survivor* s : Live(residents)) {
        // Fined per item: two pieces of contraband on one resident make two bookings.
        for (const LuggageItem* item : s->LuggageItems())
            if (item->itemClass == ItemClass::Contraband)
                Book(LedgerCategory::ContrabandMissed, kContrabandMissedFine, 1);
        if (s->Profile().isInfected) {
            Book(LedgerCategory::KillPenalty, kInfectedResidentPenalty, 1);
            infected.push_back(Ref<Survivor>(s));
        }
    }
    for (Survivor* s : Live(infected)) s->Die(kUp);
}

void BaseManager::GiveUpDefense() {
    // Quarantined survivors are simply removed, whereas residents die through Die.
    ClearQuarantine();
    for (Survivor* s : Live(residents)) s->Die(kUp);
}

// ---- day-3 tutorial ----

void BaseManager::ShowShelfMarkers() {
    if (SupplyShelf* s = provisionShelf.Get()) s->PlaceMarker();
    if (SupplyShelf* s = fuelShelf.Get()) s->PlaceMarker();
}

void BaseManager::CheckShelvesEmptied() {
    DayManager* days = DayManager::Existing();
    // Answers only at step 5 of day 3, so once the step has moved to 6 further calls do nothing.
    if (!days || days->Day() != 3 || days->TutorialStep() != 5) return;
    const SupplyShelf* provisions = provisionShelf.Get();
    const SupplyShelf* fuel = fuelShelf.Get();
    // A shelf that does not exist counts as empty, so its absence cannot hold up the tutorial.
    if ((provisions ? provisions->StockCount() : 0) == 0 && (fuel ? fuel->StockCount() : 0) == 0)
        days->SetTutorialStep(6);
}

// ---- persistence ----

void BaseManager::Save() {
    // Each building saves itself; the record below holds just the survivors of the two lists.
    for (Building* b : AllBuildings()) b->Save();
    BaseSaveRecord record;
    for (const Survivor* s : Live(residents))
        record.survivorsInBase.push_back(s->CreateSaveRecord());
    for (const Survivor* s : Live(quarantined))
        record.survivorsInQuarantine.push_back(s->CreateSaveRecord());
    if (GameDataManager* data = GameDataManager::Instance())
        data->SetEntry(saveKey, ToJsonText(record));
}

// Adds up the highest value in each building's `beds`, built or not, and takes the number of
// resting places if that is larger. Beds {2, 4, 6} and {3, 5} give 6 + 5 = 11, so 8 resting places
// leave the answer at 11. An empty `beds` needs its own case because max_element then has nothing
// to point at.
std::size_t BaseManager::MostSurvivorsHeld() const {
    std::size_t beds = 0;
    for (const auto* group : {&bedBuildingsFirstGroup, &bedBuildingsSecondGroup})
        for (const Ref<BedBuilding>& b : *group)
            if (const BedBuilding* building = b.Get())
                beds += static_cast<std::size_t>(std::max(
                    0, building->beds.empty()
                           ? 0
                           : *std::max_element(building->beds.begin(), building->beds.end())));
    return std::max(beds, restingPlaces.size());
}

void BaseManager::Restore() {
    // Buildings come first, because the totals are computed from them and saved residents are put
    // back into their beds.
    for (Building* b : AllBuildings()) b->Load();
    RecomputeAll();
    PlaceMorning();

    const GameDataManager* data = GameDataManager::Instance();
    const std::string json = data ? data->GetEntry(saveKey) : std::string();
    // Without an entry the buildings and the morning layout are in place already, and the base
    // simply has no survivors.
    if (json.empty()) return;
    BaseSaveRecord record;
    if (!FromJsonText(json, record)) {
        LogError("BaseManager: the base entry is not a record; no survivor is restored");
        return;
    }
    SurvivorSpawner* spawner = SurvivorSpawner::Instance();
    if (!spawner) return;
    // No more survivors come back than the base has room for.
    const std::size_t room = MostSurvivorsHeld();
    for (auto* list : {&record.survivorsInBase, &record.survivorsInQuarantine})
        if (list->size() > room) {
            LogWarning("BaseManager: " + std::to_string(list->size()) +
                       " saved survivors in one list, only " + std::to_string(room) +
                       " fit the base");
            // The limit holds for each list by itself, and the first entries are kept: with room
            // for 11, a list of 14 loses its last 3.
            list->resize(room);
        }
    for (const SurvivorSaveRecord& saved : record.survivorsInBase) {
        // Any saved number other than that of Female gives a male survivor, so an odd value still
        // yields a valid one.
        Survivor* s = spawner->CreateSurvivorOfSex(
            saved.sex == static_cast<int>(Sex::Female) ? Sex::Female : Sex::Male);
        if (!s) continue;
        // A negative number means no housing. The upper bound is checked too, because the saved
        // number may not fit the buildings of this scene.
        if (saved.housingNumber >= 0) {
            const auto& group =
                saved.housingFlag ? bedBuildingsSecondGroup : bedBuildingsFirstGroup;
            if (saved.housingNumber < static_cast<int>(group.size()))
                if (BedBuilding* beds = group[saved.housingNumber].Get())
                    beds->AddOccupant(s, s->Removed);
        }
        // Admitted before Restore, so the survivor is listed and its Removed event is heard while
        // the saved state comes in.
        AdmitResident(s);
        s->Restore(saved);
    }
    for (const SurvivorSaveRecord& saved : record.survivorsInQuarantine) {
        Survivor* s = spawner->CreateSurvivorOfSex(
            saved.sex == static_cast<int>(Sex::Female) ? Sex::Female : Sex::Male);
        if (!s) continue;
        AdmitToQuarantine(s);
        s->Restore(saved);
    }
    // Restoring a survivor may not be finished when Restore returns, so the steps that need the
    // final state are left to these coroutines.
    StartRoutine(QuarantineWatch());
    StartRoutine(ResidentWatch());
}

Routine BaseManager::QuarantineWatch() {
    // The coroutine sleeps between checks while the member list may change, so it walks a copy;
    // handles in it still show when a survivor is gone.
    const std::vector<Ref<Survivor>> watched = quarantined;
    for (const Ref<Survivor>& r : watched) {
        // Named, not written into the co_await: g++ 12 destroys such a temporary twice.
        auto restored = [r] {
            // A survivor who no longer exists counts as done, or the wait would never end.
            const Survivor* s = r.Get();
            return !s || s->isRestored;
        };
        co_await WaitUntil(restored);
    }
    // Reached when the slowest is ready, so no turned survivor is missed because the state was
    // still loading.
    CollapseIfAnyTurned();
}

Routine BaseManager::ResidentWatch() {
    // Waits like QuarantineWatch, on a copy and one resident after another; survivors admitted
    // later are not waited for.
    const std::vector<Ref<Survivor>> watched = residents;
    for (const Ref<Survivor>& r : watched) {
        // Named, not written into the co_await: g++ 12 destroys such a temporary twice.
        auto restored = [r] {
            const Survivor* s = r.Get();
            return !s || s->isRestored;
        };
        co_await WaitUntil(restored);
    }
    // The counts made on admission came before the saved state was in, so they are made again now.
    RecountResidents();
}

GW_REGISTER_COMPONENT(BaseManager);

}  // namespace gw
