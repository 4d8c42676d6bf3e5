// Automation: the bag of the survivor at the desk as a player at the table sees it, for
// scripts and the playing bot.
//   query luggage   null when the survivor at the desk carries no bag (or nobody is there);
//                   else {"onTable": bag put down, "open", "interactable" (a press would open
//                   or close it now), "items":[…]}. The items are those laid out on the table
//                   (none while the bag is closed), each {"index" (its place in the bag, the
//                   target below), "name", "kind": "ordinary"|"contraband"|"sign" (what the
//                   thing plainly is), "size", "interactable" (it can be taken now)}.
//   target luggage:bag | luggage:N   the bag, or its item N while that lies on the table
#include <string>

#include "engine/automation/Automation.h"
#include "game/survivors/Luggage.h"
#include "game/survivors/LuggageItem.h"
#include "game/survivors/Survivor.h"
#include "game/survivors/SurvivorSpawner.h"

namespace gw {

namespace {

using automation::Result;

Luggage* BagAtDesk() {
    SurvivorSpawner* spawner = SurvivorSpawner::Existing();
    Survivor* survivor = spawner ? spawner->current() : nullptr;
    Luggage* bag = survivor ? survivor->luggage.Get() : nullptr;
    return bag && bag->gameObject()->activeInHierarchy() ? bag : nullptr;
}

const char* KindName(ItemClass kind) {
    switch (kind) {
        case ItemClass::Contraband:
            return "contraband";
        case ItemClass::InfectionSign:
            return "sign";
        case ItemClass::Ordinary:
        default:
            return "ordinary";
    }
}

/// The bag's item N while it lies on the table; null otherwise.
LuggageItem* LaidOutItem(const Luggage& bag, const std::string& index) {
    if (index.empty() || index.size() > 4 ||
        index.find_first_not_of("0123456789") != std::string::npos)
        return nullptr;
    const auto n = static_cast<std::size_t>(std::stoi(index));
    if (n >= bag.items().size()) return nullptr;
    LuggageItem* item = bag.items()[n].Get();
    return item && item->IsLaidOut() ? item : nullptr;
}

Result LuggageNow(const std::string&) {
    const Luggage* bag = BagAtDesk();
    if (!bag) return Result::Ok({{"value", Json()}});
    Json items = Json::array();
    if (bag->isOpen)
        for (std::size_t i = 0; i < bag->items().size(); ++i) {
            const LuggageItem* item = bag->items()[i].Get();
            if (!item || !item->IsLaidOut()) continue;
            items.push_back({{"index", static_cast<int>(i)},
                             {"name", item->gameObject()->name},
                             {"kind", KindName(item->itemClass)},
                             {"size", item->size},
                             {"interactable", item->isInteractable}});
        }
    // Put down, the bag is opened and closed on the table; carried, it is neither.
    const bool onTable = bag->isInteractable || bag->isOpen;
    return Result::Ok({{"value",
                        {{"onTable", onTable},
                         {"open", bag->isOpen},
                         {"interactable", bag->isInteractable},
                         {"items", std::move(items)}}}});
}

const bool kRegistered = [] {
    automation::RegisterQuery("luggage", LuggageNow);
    automation::RegisterTargetResolver("luggage", [](const std::string& rest) -> Transform* {
        Luggage* bag = BagAtDesk();
        if (!bag) return nullptr;
        if (rest == "bag") return bag->transform();
        LuggageItem* item = LaidOutItem(*bag, rest);
        return item ? item->transform() : nullptr;
    });
    return true;
}();

}  // namespace

}  // namespace gw
