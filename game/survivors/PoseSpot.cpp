/*
 * Keeps a shared list of the enabled spots and finds the closest usable one. Spots join the list
 * when enabled and leave it when disabled. Nearest only searches: the caller must call Take to
 * hold a seat.
 */
#include "game/survivors/PoseSpot.h"

#include <algorithm>

namespace gw {

void PoseSpot::Visit(FieldVisitor& v) {
    GW_FIELD(v, kind);
    GW_FIELD(v, radius);
    GW_FIELD(v, hipHeight);
}

void PoseSpot::OnEnable() {
    if (std::find(spots_.begin(), spots_.end(), this) == spots_.end()) spots_.push_back(this);
}

void PoseSpot::OnDisable() {
    spots_.erase(std::remove(spots_.begin(), spots_.end(), this), spots_.end());
    // Disabling drops the holder too, so a seat comes back free.
    taker_ = nullptr;
}

PoseSpot* PoseSpot::Nearest(const Vector3& position, const void* taker) {
    PoseSpot* best = nullptr;
    float bestDistance = 0.f;
    for (PoseSpot* spot : spots_) {
        // Anyone may raise their hands at a spot; a seat takes one.
        if (spot->kind == Seat && spot->taker_ && spot->taker_ != taker) continue;
        Vector3 d = spot->transform()->position() - position;
        d.y = 0.f;
        const float distance = glm::length(d);
        if (distance > spot->radius) continue;
        // At equal distance the spot listed first wins.
        if (!best || distance < bestDistance) {
            best = spot;
            bestDistance = distance;
        }
    }
    return best;
}

GW_REGISTER_COMPONENT(PoseSpot);

}  // namespace gw
