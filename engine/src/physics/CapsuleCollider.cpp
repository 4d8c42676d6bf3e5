/*
 * Keeps the capsule's radius, height and axis, and calls ShapeChanged when a setter really alters
 * one of them or after loading.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

namespace gw {

GW_REGISTER_COMPONENT(CapsuleCollider);

void CapsuleCollider::SetRadius(float value) {
    if (radius_ == value) return;
    radius_ = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    if (height_ == value) return;
    height_ = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    axis = std::clamp(axis, 0, 2);
    if (direction_ == axis) return;
    direction_ = axis;
    ShapeChanged();
}

void CapsuleCollider::Visit(FieldVisitor& v) {
    Collider::Visit(v);
    ::gw::Visit(v, "radius", radius_);
    ::gw::Visit(v, "height", height_);
    ::gw::Visit(v, "direction", direction_);
    // Loading writes direction_ directly, bypassing SetDirection, so the clamp is repeated before
    // ShapeChanged: a stored 5 becomes 2.
    if (v.Loading()) {
        direction_ = std::clamp(direction_, 0, 2);
        ShapeChanged();
    }
}

}  // namespace gw
