#include "game/defense/DefensePC.h"

namespace gw {

// Filled in with the defense screens work.
void DefensePC::SetArmed(bool) {}

GW_REGISTER_COMPONENT(DefensePC);

}  // namespace gw
