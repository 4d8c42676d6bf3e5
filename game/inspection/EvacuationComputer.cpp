#include "game/inspection/EvacuationComputer.h"

namespace gw {

// Filled in with the evacuation sorting work.
void EvacuationComputer::SetEnabled(bool) {}

GW_REGISTER_COMPONENT(EvacuationComputer);

}  // namespace gw
