/*
 * Keeps the lists of residents and quarantined survivors, feeds them, settles the day's money, and
 * saves and restores them. The lists hold references that turn null when a survivor is destroyed,
 * so most work runs on a fresh copy of the live ones. Admission listens to the survivor's Removed
 * event, which leads back to the matching removal, so list and listener go together. The end of a
 * day settles the trucks, counts the evacuees from the ledger and then settles the residents.
 * Restoring admits survivors first and waits for their saved state before acting on it.
 */
#include "game/survivors/BaseResidents.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "game/base/BaseManager.h"
#include "game/base/BedBuilding.h"
#include "game/core/GameDataManager.h"
#include "game/days/DayManager.h"
#include "game/survivors/LuggageItem.h"
#include "game/survivors/Survivor.h"
#include "game/survivors/SurvivorSpawner.h"

namespace gw {

namespace {

const Vector3 kUp(0, 1, 0);

void Book(LedgerCategory type, int money, int count) {
    if (GameDataManager* data = GameDataManager::Instance()) data->BookMoney(type, money, count);
}

bool Contains(const std::vector<Ref<Survivor>>& list, const Survivor* survivor) {
    return std::any_of(list.begin(), list.end(),
                       [survivor](const Ref<Survivor>& r) { return r.Get() == survivor; });
}

void Erase(std::vector<Ref<Survivor>>& list, const Survivor* survivor) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [survivor](const Ref<Survivor>& r) { return r.Get() == survivor; }),
               list.end());
}

}  // namespace

// Returns a separate list, so a caller can kill or destroy survivors while looping even though
// their removal changes the original.
std::vector<Survivor*> BaseResidents::Live(const std::vector<Ref<Survivor>>& list) {
    std::vector<Survivor*> out;
    for (const Ref<Survivor>& r : list)
        if (Survivor* s = r.Get()) out.push_back(s);
    return out;
}

void BaseResidents::Visit(FieldVisitor& v) {
    GW_FIELD(v, saveKey);
    GW_FIELD(v, restingPlaces);
}

// ---- the lists ----

void BaseResidents::PruneLists() {
    auto dead = [](const Ref<Survivor>& r) { return !r.Get(); };
    residents.erase(std::remove_if(residents.begin(), residents.end(), dead), residents.end());
    quarantined.erase(std::remove_if(quarantined.begin(), quarantined.end(), dead),
                      quarantined.end());
}

int BaseResidents::ResidentsCount() const {
    return static_cast<int>(Live(residents).size());
}

int BaseResidents::WeakenedCount() const {
    return static_cast<int>(
        std::count_if(residents.begin(), residents.end(), [](const Ref<Survivor>& r) {
            const Survivor* s = r.Get();
            return s && s->isWeakened;
        }));
}

int BaseResidents::FoodNeed() const {
    // Counted in half units so that 1.5 per weakened resident adds up exactly.
    int halves = 0;
    // Three healthy residents and one weakened make 3 * 2 + 3 = 9 halves, or 4.5 rations, which is
    // rounded up to 5.
    for (const Ref<Survivor>& r : residents)
        if (const Survivor* s = r.Get()) halves += s->isWeakened ? 3 : 2;
    return (halves + 1) / 2;
}

int BaseResidents::QuarantineCount() const {
    return static_cast<int>(Live(quarantined).size());
}

Survivor* BaseResidents::FirstQuarantined() const {
    for (const Ref<Survivor>& r : quarantined)
        if (Survivor* s = r.Get()) return s;
    return nullptr;
}

void BaseResidents::Recount() {
    if (BaseManager* base = BaseManager::Existing()) base->RecountResidents();
}

void BaseResidents::AdmitResident(Survivor* survivor) {
    if (!survivor) return;
    PruneLists();
    // A second admission would add another listener and overwrite the handle of the first, which
    // could then no longer be removed.
    if (Contains(residents, survivor)) return;
    residentListeners_[survivor] =
        survivor->Removed.AddListener(this, [this](Survivor* s) { RemoveResident(s); });
    residents.push_back(Ref<Survivor>(survivor));
    Recount();
}

void BaseResidents::RemoveResident(Survivor* survivor) {
    if (!survivor || !Contains(residents, survivor)) return;
    if (auto it = residentListeners_.find(survivor); it != residentListeners_.end()) {
        survivor->Removed.RemoveListener(it->second);
        residentListeners_.erase(it);
    }
    // The resting place becomes free for the next draw. A bedIndex outside the list is ignored by
    // SetPlaceTaken.
    SetPlaceTaken(survivor->bedIndex, false);
    Erase(residents, survivor);
    PruneLists();
    Recount();
}

void BaseResidents::AdmitToQuarantine(Survivor* survivor) {
    if (!survivor) return;
    PruneLists();
    if (Contains(quarantined, survivor)) return;
    // The handle is kept so that leaving quarantine by another way than the event can also end the
    // subscription.
    quarantineListeners_[survivor] =
        survivor->Removed.AddListener(this, [this](Survivor* s) { RemoveFromQuarantine(s); });
    quarantined.push_back(Ref<Survivor>(survivor));
    QuarantineCountChanged.Invoke(QuarantineCount());
}

void BaseResidents::RemoveFromQuarantine(Survivor* survivor) {
    if (!survivor || !Contains(quarantined, survivor)) return;
    Erase(quarantined, survivor);
    PruneLists();
    if (auto it = quarantineListeners_.find(survivor); it != quarantineListeners_.end()) {
        survivor->Removed.RemoveListener(it->second);
        quarantineListeners_.erase(it);
    }
    QuarantineCountChanged.Invoke(QuarantineCount());
}

void BaseResidents::ClearQuarantine() {
    // The survivors are copied out and the list emptied before the first one is destroyed. With
    // the listener gone as well, no removal runs back into this loop, and the count is announced
    // once, as 0, instead of once per survivor.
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
    // Drops handles still filed under survivors that were destroyed earlier and so were not among
    // the live ones.
    quarantineListeners_.clear();
    QuarantineCountChanged.Invoke(0);
}

RestingPlace BaseResidents::TakeRandomRestingPlace() {
    const int count = static_cast<int>(restingPlaces.size());
    // Brings the flags to the length of the scene's list before they are indexed; added entries
    // start out free.
    placeTaken.resize(restingPlaces.size(), false);
    // Draw among the free places only, so the draw ends even when few (or none) are left.
    std::vector<int> free;
    for (int i = 0; i < count; ++i)
        if (!placeTaken[i]) free.push_back(i);
    if (free.empty()) {
        LogWarning("BaseResidents: every resting place is taken; the resident gets none");
        return {};
    }
    // The draw picks a position in `free`, not a place number. With places 1 and 3 of five taken,
    // `free` is {0, 2, 4}, and a draw of 1 gives place 2.
    const int index = free[Random::Range(0, static_cast<int>(free.size()))];
    // Marked at once, so the next draw cannot hand out the same place; RemoveResident clears it
    // through the survivor's bedIndex.
    placeTaken[index] = true;
    Transform* place = restingPlaces[index].Get();
    return {place ? place->position() : Vector3(0), index};
}

void BaseResidents::SetPlaceTaken(int index, bool taken) {
    if (index < 0 || index >= static_cast<int>(restingPlaces.size())) return;
    placeTaken.resize(restingPlaces.size(), false);
    placeTaken[index] = taken;
}

std::size_t BaseResidents::MostSurvivorsHeld() const {
    // Each building adds the largest number in its `beds` list, whatever it offers at present.
    // Buildings with {2, 4} and {3, 6} give 4 + 6 = 10; with 8 resting places the result is 10,
    // the larger of the two and not their sum.
    std::size_t beds = 0;
    if (const BaseManager* base = BaseManager::Existing())
        for (const auto* group : {&base->bedBuildingsFirstGroup, &base->bedBuildingsSecondGroup})
            for (const Ref<BedBuilding>& b : *group)
                if (const BedBuilding* building = b.Get())
                    beds += static_cast<std::size_t>(std::max(
                        0, building->beds.empty()
                               ? 0
                               : *std::max_element(building->beds.begin(), building->beds.end())));
    return std::max(beds, restingPlaces.size());
}

// ---- the day ----

void BaseResidents::CollapseIfAnyTurned() {
    // A single turned survivor is enough to make the others in quarantine collapse; those already
    // turned or dead are passed over.
    const std::vector<Survivor*> held = Live(quarantined);
    if (std::none_of(held.begin(), held.end(), [](const Survivor* s) { return s->isTurned; }))
        return;
    for (Survivor* s : held)
        if (!s->isTurned && !s->isDead) s->Collapse();
}

void BaseResidents::AdvanceQuarantine() {
    // The whole quarantine advances before the check, so a survivor who turns today affects the
    // others regardless of their order in the list.
    for (Survivor* s : Live(quarantined)) s->AdvanceQuarantineDay();
    CollapseIfAnyTurned();
}

void BaseResidents::FeedResidents() {
    BaseManager* base = BaseManager::Existing();
    // Food and medkits are counted down on local copies while the residents are served in list
    // order; the base's stock is charged once after the loop.
    float food = base ? static_cast<float>(base->provisionsStored) : 0.f;
    int meds = base ? base->medkitsStored : 0;
    float eaten = 0.f;
    int used = 0;
    std::vector<Ref<Survivor>> treated;
    std::vector<Ref<Survivor>> starving;
    for (Survivor* s : Live(residents)) {
        if (meds > 0 && s->isWeakened) {
            treated.push_back(Ref<Survivor>(s));
            ++used;
            --meds;
        }
        // Read before the resident's state can change below, so one who becomes weakened today is
        // still measured by the healthy need.
        const float need = s->isWeakened ? kWeakenedFoodNeed : 1.f;
        // Someone who cannot be fed does not end the serving. With 1 ration left, a weakened
        // resident who needs 1.5 goes without, and a healthy one further on still eats it.
        if (food >= need) {
            eaten += need;
            food -= need;
        } else if (s->isWeakened) {
            starving.push_back(Ref<Survivor>(s));
        } else {
            // A healthy resident survives the first missed meal but becomes weakened, so missing
            // another without a medkit is fatal.
            s->isWeakened = true;
            s->SetSad();
        }
    }
    if (base) {
        // Rounded up, as the stock is in whole units: 4.5 eaten takes 5. The stock starts whole
        // and `eaten` cannot pass it, so the rounded amount cannot either.
        base->TakeProvisions(static_cast<int>(std::ceil(eaten)));
        base->TakeMedkits(used);
    }
    // A medkit given to a resident who also went hungry is used up keeping them alive. They are
    // struck from `treated` and so stay weakened; those left in it have eaten and recover below.
    for (const Ref<Survivor>& r : starving) {
        Survivor* s = r.Get();
        if (!s) continue;
        // A medkit carries a starving weakened resident through the day.
        if (Contains(treated, s))
            Erase(treated, s);
        else
            s->Die(kUp);
    }
    for (Survivor* s : Live(treated)) {
        s->isWeakened = false;
        s->ClearSad();
    }
}

void BaseResidents::EndDay() {
    // Must come before the count below, which reads the ledger rows booked here.
    if (DayManager* days = DayManager::Existing(); days && days->IsEvacuationDay())
        SettleEvacuation();
    // Counted afresh from the ledger, so a repeated call does not add up. Only the two rewarded
    // rows count; wrongly sorted evacuees do not.
    evacuatedCount = 0;
    if (const GameDataManager* data = GameDataManager::Instance()) {
        const auto& ledger = data->Ledger();
        for (LedgerCategory row :
             {LedgerCategory::EvacuationCorrectlySorted, LedgerCategory::EvacuationNoRule})
            if (auto it = ledger.find(row); it != ledger.end()) evacuatedCount += it->second.count;
    }
    SettleResidents();
}

void BaseResidents::SettleEvacuation() {
    for (Survivor* s : Live(redTruckList)) {
        // The red truck is right only for women who are not infected; anyone else aboard costs the
        // penalty.
        if (s->Profile().isInfected || s->GetSex() != Sex::Female)
            Book(LedgerCategory::EvacuationIncorrectlySorted, kMissortPenalty, 1);
        else
            Book(LedgerCategory::EvacuationCorrectlySorted, kEvacueeReward, 1);
    }
    for (Survivor* s : Live(blueTruckList)) {
        // The blue truck asks only about infection. Its healthy passengers earn the same reward
        // but are booked in a row of their own.
        if (s->Profile().isInfected)
            Book(LedgerCategory::EvacuationIncorrectlySorted, kMissortPenalty, 1);
        else
            Book(LedgerCategory::EvacuationNoRule, kEvacueeReward, 1);
    }
    // The passengers go only after both trucks are booked, since booking reads their profiles.
    // Emptying the lists keeps a later call from booking them again.
    for (auto* list : {&redTruckList, &blueTruckList}) {
        for (Survivor* s : Live(*list)) {
            s->ReleaseClothing();
            Destroy(s->gameObject());
        }
        list->clear();
    }
}

void BaseResidents::SettleResidents() {
    std::vector<Ref<Survivor>> infected;
    for (Survivor* s : Live(residents)) {
        // Fined per item: a resident with two pieces of contraband gives two bookings, infected or
        // not.
        for (const LuggageItem* item : s->LuggageItems())
            if (item->itemClass == ItemClass::Contraband)
                Book(LedgerCategory::ContrabandMissed, kContrabandMissedFine, 1);
        if (s->Profile().isInfected) {
            Book(LedgerCategory::KillPenalty, kInfectedResidentPenalty, 1);
            infected.push_back(Ref<Survivor>(s));
        }
    }
    // The infected die after the loop, once every resident's luggage and infection has been
    // booked.
    for (Survivor* s : Live(infected)) s->Die(kUp);
}

void BaseResidents::GiveUpDefense() {
    // Those in quarantine are removed outright, while the residents go through Die.
    ClearQuarantine();
    for (Survivor* s : Live(residents)) s->Die(kUp);
}

void BaseResidents::EvacueeReachedPlace() {
    EvacueeInPlace.Invoke();
}

// ---- persistence ----

void BaseResidents::Save() {
    BaseSaveRecord record;
    for (const Survivor* s : Live(residents))
        record.survivorsInBase.push_back(s->CreateSaveRecord());
    for (const Survivor* s : Live(quarantined))
        record.survivorsInQuarantine.push_back(s->CreateSaveRecord());
    if (GameDataManager* data = GameDataManager::Instance())
        data->SetEntry(saveKey, ToJsonText(record));
}

void BaseResidents::Restore() {
    const GameDataManager* data = GameDataManager::Instance();
    const std::string json = data ? data->GetEntry(saveKey) : std::string();
    if (json.empty()) return;
    BaseSaveRecord record;
    // An unreadable entry ends the restoring before a survivor is created, so a half-read record
    // is not used.
    if (!FromJsonText(json, record)) {
        LogError("BaseResidents: the base entry is not a record; no survivor is restored");
        return;
    }
    SurvivorSpawner* spawner = SurvivorSpawner::Instance();
    if (!spawner) return;
    // No more survivors come back than the base has room for.
    const std::size_t room = MostSurvivorsHeld();
    // The limit applies to each list by itself. With room for 12 and 15 saved, the last three of
    // that list are dropped.
    for (auto* list : {&record.survivorsInBase, &record.survivorsInQuarantine})
        if (list->size() > room) {
            LogWarning("BaseResidents: " + std::to_string(list->size()) +
                       " saved survivors in one list, only " + std::to_string(room) +
                       " fit the base");
            list->resize(room);
        }
    const BaseManager* base = BaseManager::Existing();
    for (const SurvivorSaveRecord& saved : record.survivorsInBase) {
        // A saved value other than Female, even one out of range, gives a male survivor.
        Survivor* s = spawner->CreateSurvivorOfSex(
            saved.sex == static_cast<int>(Sex::Female) ? Sex::Female : Sex::Male);
        if (!s) continue;
        // The number comes from the save, so it is checked at both ends before it indexes the
        // group; a negative one leaves the survivor without a building.
        if (saved.housingNumber >= 0 && base) {
            const auto& group =
                saved.housingFlag ? base->bedBuildingsSecondGroup : base->bedBuildingsFirstGroup;
            if (saved.housingNumber < static_cast<int>(group.size()))
                if (BedBuilding* beds = group[saved.housingNumber].Get())
                    beds->AddOccupant(s, s->Removed);
        }
        // Admitted before the saved state is applied, so a removal during restoring already
        // reaches RemoveResident.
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
    // Started once both lists are filled, because each watch copies its list when it begins.
    StartRoutine(QuarantineWatch());
    StartRoutine(ResidentWatch());
}

Routine BaseResidents::QuarantineWatch() {
    // A copy, since survivors may join or leave the list while the routine is suspended.
    const std::vector<Ref<Survivor>> watched = quarantined;
    // Waiting for one after the other still ends only when the slowest is ready. A survivor
    // destroyed meanwhile counts as done, or the wait would have no end.
    for (const Ref<Survivor>& r : watched) {
        // Named, not written into the co_await: g++ 12 destroys such a temporary twice.
        auto restored = [r] {
            const Survivor* s = r.Get();
            return !s || s->isRestored;
        };
        co_await WaitUntil(restored);
    }
    // Whether someone has turned is judged only now that the saved states are in; checked earlier,
    // a turned survivor could be missed.
    CollapseIfAnyTurned();
}

Routine BaseResidents::ResidentWatch() {
    const std::vector<Ref<Survivor>> watched = residents;
    for (const Ref<Survivor>& r : watched) {
        // Named, not written into the co_await: g++ 12 destroys such a temporary twice.
        auto restored = [r] {
            const Survivor* s = r.Get();
            return !s || s->isRestored;
        };
        co_await WaitUntil(restored);
    }
    // The counts made on admission came before the saved states were applied, so they are taken
    // once more.
    Recount();
}

GW_REGISTER_COMPONENT(BaseResidents);

}  // namespace gw
