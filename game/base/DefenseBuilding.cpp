/*
 * Loads the per-level damage factors after the powered building's own fields, and gives the power
 * use as the only level value.
 */
#include "game/base/DefenseBuilding.h"

namespace gw {

void DefenseBuilding::Visit(FieldVisitor& v) {
    PoweredBuilding::Visit(v);
    GW_FIELD(v, damageFactor);
}

std::vector<int> DefenseBuilding::LevelValues() const {
    return {PowerUse()};
}

GW_REGISTER_COMPONENT(DefenseBuilding);

}  // namespace gw
