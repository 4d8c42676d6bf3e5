// Automation: where every supply crate is, for scripts and tests.
//   query supplies -> {"total","shelves","stored","trolley","inFlight","carried","ground","lost",
//                     "loose","shelfCrates"}
//                     (null outside the game scene). Each crate is counted in exactly one place:
//                     on a shelf, counted in a store, aboard the trolley, flying between them,
//                     in the player's hands, or else on the ground; "lost" counts the crates on
//                     the ground outside the base; "loose" lists the kind and place of those on the
//                     ground or lost, and "shelfCrates" where each shelf's crates stand, by
//                     the shelf's name, in stock order.
#include <algorithm>
#include <vector>

#include "engine/automation/Automation.h"
#include "engine/core/Scene.h"
#include "game/base/SupplyArea.h"
#include "game/base/SupplyShelf.h"
#include "game/days/BaseManager.h"
#include "game/player/Interactor.h"
#include "game/player/SupplyItem.h"
#include "game/player/SupplyTrolley.h"

namespace gw {

namespace {

using automation::Result;

Json Supplies() {
    const BaseManager* base = BaseManager::Existing();
    if (!base) return Json();
    std::vector<SupplyItem*> crates;
    SceneManager::FindObjectsOfType(crates);
    std::vector<SupplyShelf*> shelves;
    SceneManager::FindObjectsOfType(shelves);
    std::vector<SupplyArea*> areas;
    SceneManager::FindObjectsOfType(areas);
    const SupplyTrolley* trolley = base->Trolley();
    const Interactor* hands = Interactor::Existing();
    Json loose = Json::array();
    int onShelves = 0, stored = 0, aboard = 0, flying = 0, carried = 0, ground = 0, lost = 0;
    for (const SupplyItem* crate : crates) {
        if (std::any_of(shelves.begin(), shelves.end(),
                        [crate](const SupplyShelf* s) { return s->Holds(crate); }))
            ++onShelves;
        else if (std::any_of(areas.begin(), areas.end(),
                             [crate](const SupplyArea* a) { return a->Holds(crate); }))
            ++stored;
        else if (trolley && trolley->Holds(crate))
            ++aboard;
        else if (crate->inFlight)
            ++flying;
        else if (hands && hands->Carried() == crate)
            ++carried;
        else {
            ++(crate->IsLost() ? lost : ground);
            const Vector3 p = crate->transform()->position();
            loose.push_back({{"kind", static_cast<int>(crate->kind)}, {"at", {p.x, p.y, p.z}}});
        }
    }
    Json onShelf = Json::object();
    for (const SupplyShelf* shelf : shelves) {
        Json places = Json::array();
        for (const Ref<SupplyItem>& r : shelf->stock)
            if (const SupplyItem* crate = r.Get()) {
                const Vector3 p = crate->transform()->position();
                places.push_back({p.x, p.y, p.z});
            }
        onShelf[shelf->gameObject()->name] = places;
    }
    return {{"total", static_cast<int>(crates.size())},
            {"shelves", onShelves},
            {"stored", stored},
            {"trolley", aboard},
            {"inFlight", flying},
            {"carried", carried},
            {"ground", ground},
            {"lost", lost},
            {"loose", loose},
            {"shelfCrates", onShelf}};
}

struct SupplyQueries {
    SupplyQueries() {
        automation::RegisterQuery("supplies", [](const std::string&) {
            return Result::Ok({{"value", Supplies()}});
        });
    }
};

const SupplyQueries registerSupplyQueries;

}  // namespace

}  // namespace gw
