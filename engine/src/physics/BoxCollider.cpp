/*
 * Keeps the box size and calls ShapeChanged when a setter alters it or loading has read it.
 */
#include "engine/physics/BoxCollider.h"

namespace gw {

GW_REGISTER_COMPONENT(BoxCollider);

void BoxCollider::SetSize(const Vector3& value) {
    if (size_ == value) return;
    size_ = value;
    ShapeChanged();
}

void BoxCollider::Visit(FieldVisitor& v) {
    Collider::Visit(v);
    ::gw::Visit(v, "size", size_);
    if (v.Loading()) ShapeChanged();
}

}  // namespace gw
