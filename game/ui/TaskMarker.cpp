#include "game/ui/TaskMarker.h"

namespace gw {

// Filled in with the HUD work.

GW_REGISTER_COMPONENT(TaskMarker);

}  // namespace gw
