// The survivor's side of its bag: filling it at the build, restoring it, and handing it to
// and from the check table.
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/base/ConfiscationGrid.h"
#include "game/survivors/Luggage.h"
#include "game/survivors/LuggageItem.h"
#include "game/survivors/Survivor.h"
#include "game/survivors/SurvivorSpawner.h"

namespace gw {

namespace {

// With the exclusive upper bound below, a bag is filled with 2, 3 or 4 items.
constexpr int kMinItems = 2;
constexpr int kMaxItemsExclusive = 5;
// Bounds the random search, so a bag that no template fits any more ends the filling instead of
// looping forever.
constexpr int kMaxTemplateDraws = 9999;

/// Makes the item of template `index` of a set inside the bag.
LuggageItem* CreateItem(Luggage& bag, ItemClass type, const std::vector<std::string>& templates,
                        int index) {
    // The index is not checked here: both callers pass one that lies inside the template list.
    GameObject* go = Instantiate(templates[index], bag.transform());
    if (!go) return nullptr;
    LuggageItem* item = go->GetComponent<LuggageItem>();
    if (!item) {
        LogWarning("Survivor: luggage template " + templates[index] + " has no LuggageItem");
        // The object was already created under the bag, so it is removed again rather than left
        // there without an item.
        Destroy(go);
        return nullptr;
    }
    // A template's id is its place in its set, whatever the file says.
    item->id = index;
    item->itemClass = type;
    bag.AddItem(item);
    return item;
}

}  // namespace

// Draws templates at random, with repeats possible, and measures each one before it is
// instantiated.
void Survivor::FillLuggage(ItemClass itemClass, const std::vector<std::string>& objPre) {
    Luggage* bag = luggage.Get();
    if (!bag || objPre.empty()) return;
    const int n = Random::Range(kMinItems, kMaxItemsExclusive);
    for (int i = 0; i < n; ++i) {
        int chosen = -1;
        for (int draw = 0; draw < kMaxTemplateDraws; ++draw) {
            const int index = Random::Range(0, static_cast<int>(objPre.size()));
            const int size = LuggageItem::TemplateSize(objPre[index]);
            // A size of zero or less is refused. The rest must fit beside what the bag already
            // holds: with 3 units left, a template of size 4 is drawn again and one of size 3 is
            // taken.
            if (size > 0 && size + bag->TotalSize() <= Luggage::kCapacity) {
                chosen = index;
                break;
            }
        }
        if (chosen < 0) return;  // nothing small enough: the bag keeps what it has
        CreateItem(*bag, itemClass, objPre, chosen);
    }
    bag->Sort();
}

// Saved ids are positions in the class's template list, so reordering that list changes which
// items old saves bring back. An id listed twice makes two items.
void Survivor::RestoreLuggage(ItemClass objectType, const std::vector<int>& objectIndex) {
    Luggage* bag = luggage.Get();
    SurvivorSpawner* spawner = SurvivorSpawner::Existing();
    if (!bag || !spawner) return;
    const auto& templates = spawner->ItemTemplates(objectType);
    for (int id : objectIndex) {
        if (id < 0 || id >= static_cast<int>(templates.size())) {
            LogWarning("Survivor: saved luggage item " + std::to_string(id) + " has no template; skipped");
            continue;
        }
        CreateItem(*bag, objectType, templates, id);
    }
    bag->Sort();
}

void Survivor::PutLuggageOnTable() {
    Luggage* bag = luggage.Get();
    if (!bag) return;
    ConfiscationGrid* grid = bag->GridInUse();
    // With no grid in use there is no drop point, and the bag stays where it is.
    Transform* drop = grid ? grid->DropTransform() : nullptr;
    if (drop) bag->MoveToTable(drop);
}

void Survivor::TakeLuggageBack() {
    if (Luggage* bag = luggage.Get())
        bag->MoveToCarryPoint(carryPoint.Get() ? carryPoint.Get() : transform());
}

// References whose item is gone are skipped, so callers get no null entries.
std::vector<LuggageItem*> Survivor::LuggageItems() const {
    std::vector<LuggageItem*> out;
    if (Luggage* bag = luggage.Get())
        for (const auto& ref : bag->items())
            if (LuggageItem* item = ref.Get()) out.push_back(item);
    return out;
}

void Survivor::RemoveLuggageItem(LuggageItem* item) {
    if (Luggage* bag = luggage.Get()) bag->RemoveItem(item);
}

// Removes one occurrence only, since equal ids stand for separate items: forgetting 3 in {3, 5, 3}
// leaves {5, 3}. Classes other than the two named use the ordinary list.
void Survivor::ForgetLuggageItemId(ItemClass itemClass, int id) {
    std::vector<int>* list = itemClass == ItemClass::Contraband      ? &contrabandItemIds
                             : itemClass == ItemClass::InfectionSign ? &signItemIds
                                                                     : &ordinaryItemIds;
    for (auto it = list->begin(); it != list->end(); ++it) {
        if (*it == id) {
            list->erase(it);
            // Erasing invalidates the iterator, so the loop must not go on.
            return;
        }
    }
}

}  // namespace gw
