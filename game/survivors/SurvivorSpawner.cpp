#include "game/survivors/SurvivorSpawner.h"

namespace gw {

// Filled in with the survivors work.
void SurvivorSpawner::PrepareDay() {}

GW_REGISTER_COMPONENT(SurvivorSpawner);

}  // namespace gw
