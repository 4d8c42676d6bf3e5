#pragma once
#include "engine/physics/Collider.h"

namespace gw {

class BoxCollider final : public Collider {
    GW_COMPONENT(BoxCollider)
public:
    /// Full edge lengths in local space.
    Vector3 size() const { return size_; }
    void SetSize(const Vector3& value);

    ColliderShape shape() const override { return ColliderShape::Box; }
    void Visit(FieldVisitor& v) override;

private:
    Vector3 size_{1};
};

}  // namespace gw
