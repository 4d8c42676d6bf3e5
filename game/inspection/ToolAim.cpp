/*
 * Casts a ray along the player's view and finds the survivor it hits.
 */
#include "game/inspection/ToolAim.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/player/AimView.h"
#include "game/survivors/Survivor.h"

namespace gw {

bool ToolAim::Cast(float distance, std::uint32_t layers, RaycastHit& hit) {
    Ray ray;
    if (!AimView::ViewRay(ray)) return false;
    return Physics::Raycast(ray.origin, ray.direction, distance, hit, layers);
}

Survivor* ToolAim::AimedSurvivor(float distance, std::uint32_t layers) {
    RaycastHit hit;
    if (!Cast(distance, layers, hit)) return nullptr;
    // The collider may sit on a child object, so the search goes up through the parents; a hit
    // without a collider gives null.
    return hit.collider ? hit.collider->gameObject()->GetComponentInParent<Survivor>() : nullptr;
}

}  // namespace gw
