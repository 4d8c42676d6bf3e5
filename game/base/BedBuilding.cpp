#include "game/base/BedBuilding.h"

namespace gw {

// Filled in with the buildings work.
void BedBuilding::AddOccupant(Survivor*) {}

GW_REGISTER_COMPONENT(BedBuilding);

}  // namespace gw
