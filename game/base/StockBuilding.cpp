/*
 * Counts stored medkit crates and has the base manager recount its medkits after each change, so
 * the building's own count must be updated first.
 */
#include "game/base/StockBuilding.h"

#include <algorithm>

#include "game/base/BaseManager.h"

namespace gw {

void StockBuilding::Visit(FieldVisitor& v) {
    PoweredBuilding::Visit(v);
    GW_FIELD(v, levelAmount);
}

void StockBuilding::OnStoredItemAdded() {
    ++storedCount;
    if (BaseManager* base = BaseManager::Existing()) base->RecountMedkits();
}

void StockBuilding::OnStoredItemRemoved() {
    // An extra removal leaves the count at 0.
    storedCount = std::max(0, storedCount - 1);
    if (BaseManager* base = BaseManager::Existing()) base->RecountMedkits();
}

std::vector<int> StockBuilding::LevelValues() const {
    return {storedCount, PowerUse()};
}

GW_REGISTER_COMPONENT(StockBuilding);

}  // namespace gw
