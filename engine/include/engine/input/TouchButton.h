#pragma once
// An on-screen button read by binding name (buttonName): held while a finger is on it,
// pressed on the frame the finger comes down, released on the frame after it lifts.
#include "engine/input/TouchControl.h"

namespace gw {

class TouchButton final : public TouchControl {
    GW_COMPONENT(TouchButton)
public:
    /// For drawing: held right now.
    bool isPressed() const { return isTouched(); }
};

}  // namespace gw
