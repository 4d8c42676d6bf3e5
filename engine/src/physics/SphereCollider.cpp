/*
 * Holds a sphere's radius and calls ShapeChanged when it is set to a different value or loaded.
 */
#include "engine/physics/SphereCollider.h"

namespace gw {

GW_REGISTER_COMPONENT(SphereCollider);

void SphereCollider::SetRadius(float value) {
    if (radius_ == value) return;
    radius_ = value;
    ShapeChanged();
}

void SphereCollider::Visit(FieldVisitor& v) {
    Collider::Visit(v);
    ::gw::Visit(v, "radius", radius_);
    if (v.Loading()) ShapeChanged();
}

}  // namespace gw
