/*
 * Counts stored provision crates and has the base manager recount the provisions once the
 * building's own count has changed.
 */
#include "game/base/StorageBuilding.h"

#include <algorithm>

#include "game/base/BaseManager.h"

namespace gw {

void StorageBuilding::Visit(FieldVisitor& v) {
    PoweredBuilding::Visit(v);
    GW_FIELD(v, capacity);
}

void StorageBuilding::OnStoredItemAdded() {
    ++storedCount;
    if (BaseManager* base = BaseManager::Existing()) base->RecountProvisions();
}

void StorageBuilding::OnStoredItemRemoved() {
    // The count never drops below 0, even on an extra removal.
    storedCount = std::max(0, storedCount - 1);
    if (BaseManager* base = BaseManager::Existing()) base->RecountProvisions();
}

std::vector<int> StorageBuilding::LevelValues() const {
    return {Capacity(), storedCount, PowerUse()};
}

GW_REGISTER_COMPONENT(StorageBuilding);

}  // namespace gw
