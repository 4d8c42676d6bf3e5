#pragma once
// Hands out task markers and takes them back.
#include <string>

#include "engine/core/GameObject.h"
#include "game/core/SceneSingleton.h"
#include "game/ui/TaskMarker.h"

namespace gw {

class MarkerPool final : public Component, public SceneSingleton<MarkerPool> {
    GW_COMPONENT(MarkerPool)
public:
    /// A marker pointing at `target` (null when none can be made).
    TaskMarker* Acquire(Transform* target);
    void Release(TaskMarker* marker);
};

}  // namespace gw
