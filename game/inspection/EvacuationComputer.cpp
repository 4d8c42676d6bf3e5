#include "game/inspection/EvacuationComputer.h"

namespace gw {

void EvacuationComputer::SetEnabled(bool value) {
    switchedOn_ = value;
    // The panels and the task marker are filled in with the evacuation sorting work.
}

GW_REGISTER_COMPONENT(EvacuationComputer);

}  // namespace gw
