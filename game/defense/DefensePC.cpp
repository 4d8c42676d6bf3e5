#include "game/defense/DefensePC.h"

namespace gw {

void DefensePC::SetArmed(bool value) {
    armed_ = value;
    // The screen and the task marker are filled in with the defense screens work.
}

GW_REGISTER_COMPONENT(DefensePC);

}  // namespace gw
