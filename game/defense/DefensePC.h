#pragma once
// The defense computer in the base: armed on attack nights, opens the preparation screen.
#include <string>

#include "engine/core/GameObject.h"

namespace gw {

class DefensePC final : public Component {
    GW_COMPONENT(DefensePC)
public:
    /// Lights the screen and places its task marker, or the opposite.
    void SetArmed(bool value);
};

}  // namespace gw
