#include "game/ui/MarkerPool.h"

namespace gw {

// Filled in with the HUD work.
TaskMarker* MarkerPool::Acquire(Transform*) { return nullptr; }
void MarkerPool::Release(TaskMarker*) {}

GW_REGISTER_COMPONENT(MarkerPool);

}  // namespace gw
