#pragma once
// One survivor at the checkpoint, in quarantine or living in the base.
#include "engine/core/GameObject.h"

namespace gw {

class Survivor final : public Component {
    GW_COMPONENT(Survivor)
public:
    /// A HUD pointer over the survivor (the tutorial uses it).
    void ShowMarker();
};

}  // namespace gw
