#include "game/survivors/Survivor.h"

namespace gw {

// Filled in with the survivors work.
void Survivor::ShowMarker() {}

GW_REGISTER_COMPONENT(Survivor);

}  // namespace gw
