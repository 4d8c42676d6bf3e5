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
    /// Armed for tonight's defense (the bed waits until it has been used).
    bool Armed() const { return armed_; }

private:
    bool armed_ = false;
};

}  // namespace gw
