#pragma once
// The evacuation sorting computer in the base, switched on when the last survivor of an
// evacuation day is done.
#include "engine/core/GameObject.h"

namespace gw {

class EvacuationComputer final : public Component {
    GW_COMPONENT(EvacuationComputer)
public:
    /// Set once today's line-up is complete.
    bool ready = false;

    void SetEnabled(bool value);
    /// Switched on for today's sorting (the bed waits until it is done).
    bool IsSwitchedOn() const { return switchedOn_; }

private:
    bool switchedOn_ = false;
};

}  // namespace gw
