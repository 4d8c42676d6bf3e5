/*
 * Keeps the base's power figures in step with one generator. A purchase makes the base manager
 * recompute the power, while a crate added or removed updates the count, tells the listeners and
 * then has the generator totals recomputed.
 */
#include "game/base/GeneratorBuilding.h"

#include <algorithm>

#include "game/base/BaseManager.h"

namespace gw {

void GeneratorBuilding::Visit(FieldVisitor& v) {
    Building::Visit(v);
    GW_FIELD(v, powerOutput);
}

void GeneratorBuilding::DoBuy() {
    // The purchase comes first so that the recompute works on its result.
    Building::DoBuy();
    if (BaseManager* base = BaseManager::Existing()) base->RecomputePower(loading);
}

void GeneratorBuilding::OnStoredItemAdded() {
    ++storedCount;
    storedCountChanged.Invoke(storedCount);
    if (BaseManager* base = BaseManager::Existing()) base->RecomputeGeneratorTotals();
}

void GeneratorBuilding::OnStoredItemRemoved() {
    // A removal at 0 stays at 0, but listeners and totals are still updated.
    storedCount = std::max(0, storedCount - 1);
    storedCountChanged.Invoke(storedCount);
    if (BaseManager* base = BaseManager::Existing()) base->RecomputeGeneratorTotals();
}

std::vector<int> GeneratorBuilding::LevelValues() const {
    return {PowerOutput()};
}

GW_REGISTER_COMPONENT(GeneratorBuilding);

}  // namespace gw
