#include "game/defense/StrikeMarker.h"

namespace gw {

// Filled in with the weapons work.
void StrikeMarker::Drop(const Vector3&) {}

GW_REGISTER_COMPONENT(StrikeMarker);

}  // namespace gw
