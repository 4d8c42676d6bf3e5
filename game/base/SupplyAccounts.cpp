/*
 * Checks the crates found in the scene against the books kept by shelves and stores. Take gathers
 * crates, shelves and areas into one Survey, then tallies what was booked, what was found and what
 * the base counts for each supply kind. Places, CrateIn and Faults each begin with a fresh Survey
 * and keep nothing between calls, so an answer holds only for the moment it was asked. Without a
 * BaseManager they return an empty result. Both the shelf id and the supply kind index the same
 * three-entry tables, so their numbering must stay in step.
 */
#include "game/base/SupplyAccounts.h"

#include <algorithm>
#include <array>

#include "engine/core/Scene.h"
#include "game/base/BaseManager.h"
#include "game/base/Building.h"
#include "game/base/SupplyArea.h"
#include "game/base/SupplyShelf.h"
#include "game/player/Interactor.h"
#include "game/player/SupplyItem.h"
#include "game/player/SupplyTrolley.h"

namespace gw::supply_accounts {

namespace {

constexpr std::array<const char*, 3> kKindNames = {"provisions", "medkits", "fuel"};

struct Kind {
    int ordered = 0, restored = 0, used = 0;  // the books
    int found = 0, onShelf = 0, stored = 0;   // the crates
    int counted = 0;                          // what the base counts stored
};

// One look at the scene. The pointers are plain and own nothing, so a Survey must not outlive the
// call that took it.
struct Survey {
    std::vector<SupplyItem*> crates;
    std::vector<SupplyShelf*> shelves;
    std::vector<SupplyArea*> areas;
    std::array<Kind, 3> kinds{};
    int toDrop = 0;  // crates of deliveries under way, not made yet
};

// Clamped because the result indexes the three-entry kinds array; an odd kind value is booked
// under the nearest kind instead of reading past the end.
int KindIndex(SupplyKind kind) {
    return std::clamp(static_cast<int>(kind), 0, 2);
}

bool OnAShelf(const Survey& s, const SupplyItem* crate) {
    return std::any_of(s.shelves.begin(), s.shelves.end(),
                       [crate](const SupplyShelf* shelf) { return shelf->Holds(crate); });
}
bool InAStore(const Survey& s, const SupplyItem* crate) {
    return std::any_of(s.areas.begin(), s.areas.end(),
                       [crate](const SupplyArea* a) { return a->Holds(crate); });
}

// The three lists must be filled before any crate is sorted, because OnAShelf and InAStore search
// the lists of this same Survey.
Survey Take(const BaseManager& base) {
    Survey s;
    SceneManager::FindObjectsOfType(s.crates);
    SceneManager::FindObjectsOfType(s.shelves);
    SceneManager::FindObjectsOfType(s.areas);
    for (const SupplyShelf* shelf : s.shelves) {
        // The shelf id serves as the kind index: 0 provisions, 1 medkits, 2 fuel.
        Kind& k = s.kinds[std::clamp(shelf->shelfId, 0, 2)];
        k.ordered += shelf->CratesOrdered();
        k.restored += shelf->CratesRestored();
    }
    for (const SupplyArea* area : s.areas)
        for (int i = 0; i < 3; ++i) {
            s.kinds[i].restored += area->CratesRestored(static_cast<SupplyKind>(i));
            s.kinds[i].used += area->CratesConsumed(static_cast<SupplyKind>(i));
        }
    // Crates still to be dropped have no object to find, yet their order is already booked. Adding
    // them to found keeps the two sides level: 5 ordered with 3 crates in the scene and 2 to drop
    // still gives 5 found.
    for (const SupplyShelf* shelf : s.shelves) {
        s.toDrop += shelf->CratesToDrop();
        s.kinds[std::clamp(shelf->shelfId, 0, 2)].found += shelf->CratesToDrop();
    }
    for (const SupplyItem* crate : s.crates) {
        Kind& k = s.kinds[KindIndex(crate->kind)];
        ++k.found;
        // A crate is tallied once, with the shelf asked before the store. One that is in neither
        // adds to found alone, so onShelf plus stored can be less than found.
        if (OnAShelf(s, crate))
            ++k.onShelf;
        else if (InAStore(s, crate))
            ++k.stored;
    }
    // These come from the base's own running totals, not from the areas, which is what lets Faults
    // compare the two.
    s.kinds[KindIndex(SupplyKind::Provisions)].counted = base.provisionsStored;
    s.kinds[KindIndex(SupplyKind::Medkits)].counted = base.medkitsStored;
    s.kinds[KindIndex(SupplyKind::Fuel)].counted = base.fuelStored;
    return s;
}

/// Crates a save made now would bring back: each shelf's stock with the crates on their way
/// (as much as its load takes), and the stores of built buildings.
int Saveable(const BaseManager& base, const Survey& s) {
    // Mirrors the limits a save works under. A shelf adds at most its capacity plus
    // kMostOnTheirWay, and an area at most kMaxRestoredCrates, so a store of 70 crates adds only
    // 64. An area whose building is not built adds nothing.
    int crates = 0;
    for (const SupplyShelf* shelf : s.shelves)
        crates += std::min(shelf->StockCount() + shelf->OutstandingCount() + shelf->CratesToDrop(),
                           shelf->Capacity() + SupplyShelf::kMostOnTheirWay);
    for (const Building* building : base.AllBuildings())
        if (const SupplyArea* area = building->supplyArea.Get(); area && building->Built())
            crates += std::min(area->Count(), SupplyArea::kMaxRestoredCrates);
    return crates;
}

std::string Crates(int n, const char* kind) {
    return std::to_string(n) + " " + kind + (n == 1 ? " crate" : " crates");
}

// The values index both kSpotNames and the tally in Places, so a new spot needs its name at the
// same position in that array.
enum class Spot { Shelf, Store, Trolley, Flight, Hands, Ground, Lost };

constexpr std::array<const char*, 7> kSpotNames = {"shelf", "store",  "trolley", "flight",
                                                   "hands", "ground", "lost"};

/// Where one crate is: each crate is in exactly one place.
Spot WhereIs(const Survey& s, const SupplyTrolley* trolley, const Interactor* hands,
             const SupplyItem* crate) {
    // The first match wins, so the order decides: a crate that a shelf or store holds is reported
    // there even if its inFlight flag is set. Ground or Lost is chosen only when nothing else
    // claims the crate.
    if (OnAShelf(s, crate)) return Spot::Shelf;
    if (InAStore(s, crate)) return Spot::Store;
    if (trolley && trolley->Holds(crate)) return Spot::Trolley;
    if (crate->inFlight) return Spot::Flight;
    if (hands && hands->Carried() == crate) return Spot::Hands;
    return crate->IsLost() ? Spot::Lost : Spot::Ground;
}

}  // namespace

// Sorts each crate by WhereIs into one tally, and notes the position of those on the ground or
// lost along the way.
Json Places() {
    const BaseManager* base = BaseManager::Existing();
    if (!base) return Json();
    const Survey s = Take(*base);
    const SupplyTrolley* trolley = base->Trolley();
    const Interactor* hands = Interactor::Existing();
    Json loose = Json::array();
    std::array<int, kSpotNames.size()> at{};
    for (const SupplyItem* crate : s.crates) {
        const Spot spot = WhereIs(s, trolley, hands, crate);
        ++at[static_cast<std::size_t>(spot)];
        if (spot == Spot::Ground || spot == Spot::Lost) {
            const Vector3 p = crate->transform()->position();
            loose.push_back({{"kind", static_cast<int>(crate->kind)}, {"at", {p.x, p.y, p.z}}});
        }
    }
    // Captures the tally by reference, so the crates to drop that are added to Flight further down
    // are included when the result is built.
    auto count = [&at](Spot spot) { return at[static_cast<std::size_t>(spot)]; };
    Json onShelf = Json::object();
    for (const SupplyShelf* shelf : s.shelves) {
        Json places = Json::array();
        // Stock entries whose crate no longer exists are skipped, so the list can be shorter than
        // the stock.
        for (const Ref<SupplyItem>& r : shelf->stock)
            if (const SupplyItem* crate = r.Get()) {
                const Vector3 p = crate->transform()->position();
                places.push_back({p.x, p.y, p.z});
            }
        // Keyed by object name, so shelves need distinct names to appear separately.
        onShelf[shelf->gameObject()->name] = places;
    }
    Json kinds = Json::object();
    for (std::size_t i = 0; i < kKindNames.size(); ++i) {
        const Kind& k = s.kinds[i];
        kinds[kKindNames[i]] = {{"ordered", k.ordered}, {"restored", k.restored},
                                {"used", k.used},       {"found", k.found},
                                {"shelf", k.onShelf},   {"stored", k.stored},
                                {"counted", k.counted}};
    }
    // Crates being delivered into a store, not dropped yet, are on their way.
    at[static_cast<std::size_t>(Spot::Flight)] += s.toDrop;
    // The crates to drop are in both the total and inFlight, so the seven places always add up to
    // the total: 10 crates in the scene and 2 to drop give 12.
    return {{"total", static_cast<int>(s.crates.size()) + s.toDrop},
            {"shelves", count(Spot::Shelf)},
            {"stored", count(Spot::Store)},
            {"trolley", count(Spot::Trolley)},
            {"inFlight", count(Spot::Flight)},
            {"carried", count(Spot::Hands)},
            {"ground", count(Spot::Ground)},
            {"lost", count(Spot::Lost)},
            {"loose", loose},
            {"shelfCrates", onShelf},
            {"kinds", kinds}};
}

SupplyItem* CrateIn(const std::string& place) {
    const BaseManager* base = BaseManager::Existing();
    if (!base) return nullptr;
    // An unknown name is turned away before the costlier scene search.
    const auto named = std::find(kSpotNames.begin(), kSpotNames.end(), place);
    if (named == kSpotNames.end()) return nullptr;
    const Survey s = Take(*base);
    // Only crates that exist as objects can be returned. "flight" may therefore give null while
    // Places reports some in flight, when those are all still to be dropped.
    for (SupplyItem* crate : s.crates)
        if (kSpotNames[static_cast<std::size_t>(
                WhereIs(s, base->Trolley(), Interactor::Existing(), crate))] == place)
            return crate;
    return nullptr;
}

std::vector<std::string> Faults() {
    std::vector<std::string> faults;
    const BaseManager* base = BaseManager::Existing();
    if (!base) return faults;
    const Survey s = Take(*base);
    for (std::size_t i = 0; i < kKindNames.size(); ++i) {
        const Kind& k = s.kinds[i];
        // With 6 ordered, 4 restored and 3 used, 7 are owed; finding 6 or 8 is reported alike.
        const int owed = k.ordered + k.restored - k.used;
        if (k.found != owed)
            faults.push_back(Crates(owed, kKindNames[i]) +
                             " bought or brought back and not used, " + std::to_string(k.found) +
                             " found");
        if (k.counted != k.stored)
            faults.push_back("the base counts " + Crates(k.counted, kKindNames[i]) +
                             " stored, its stores hold " + std::to_string(k.stored));
    }
    const int lost =
        static_cast<int>(std::count_if(s.crates.begin(), s.crates.end(), [&](const SupplyItem* c) {
            // Relies on the crate's own free and held flags instead of asking the trolley and the
            // hands, so it is a separate test from the one in WhereIs.
            return !OnAShelf(s, c) && !InAStore(s, c) && c->free && !c->held && !c->inFlight &&
                   c->IsLost();
        }));
    if (lost > 0) faults.push_back(std::to_string(lost) + " crates outside the base");
    const int saveable = Saveable(*base, s);
    // The same total as in Places, so a crate that is neither saved with a shelf nor in a built
    // store shows up as a difference here.
    const int there = static_cast<int>(s.crates.size()) + s.toDrop;
    if (saveable != there)
        faults.push_back("a save now would bring back " + std::to_string(saveable) + " of " +
                         std::to_string(there) + " crates");
    return faults;
}

}  // namespace gw::supply_accounts
