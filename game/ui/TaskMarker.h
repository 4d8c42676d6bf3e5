#pragma once
// A task marker on the HUD that points at a place in the world.
#include "engine/core/GameObject.h"

namespace gw {

class TaskMarker final : public Component {
    GW_COMPONENT(TaskMarker)
};

}  // namespace gw
