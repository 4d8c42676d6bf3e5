/*
 * Casts the interactor's view ray again with its own reach and layer mask and moves the light
 * spot's target Transform to the hit; LightSpot reads that Transform in its own Update.
 */
#include "game/player/LampTarget.h"

#include "engine/physics/Physics.h"
#include "game/player/Interactor.h"
#include "game/player/LightSpot.h"

namespace gw {

namespace {
Transform* TargetOf(const Ref<LightSpot>& spot) {
    const LightSpot* s = spot.Get();
    return s ? s->target.Get() : nullptr;
}
}  // namespace

void LampTarget::Visit(FieldVisitor& v) {
    GW_FIELD(v, spot);
    GW_FIELD(v, rayMask);
}

void LampTarget::Update() {
    Transform* target = TargetOf(spot);
    const Interactor* interactor = Interactor::Existing();
    Ray ray;
    if (!target || !interactor || !interactor->ViewRay(ray)) return;
    RaycastHit hit;
    // On a miss the target stays where the last hit put it.
    if (Physics::Raycast(ray.origin, ray.direction, kReach, hit, rayMask))
        target->SetPosition(hit.point + Vector3(0, 0.1f, 0));
}

void LampTarget::OnDisable() {
    if (Transform* target = TargetOf(spot)) target->SetPosition(transform()->position());
}

GW_REGISTER_COMPONENT(LampTarget);

}  // namespace gw
