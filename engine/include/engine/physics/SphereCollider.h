#pragma once
#include "engine/physics/Collider.h"

namespace gw {

class SphereCollider final : public Collider {
    GW_COMPONENT(SphereCollider)
public:
    /// Scaled by the largest axis of the object's scale.
    float radius() const { return radius_; }
    void SetRadius(float value);

    ColliderShape shape() const override { return ColliderShape::Sphere; }
    void Visit(FieldVisitor& v) override;

private:
    float radius_ = 0.5f;
};

}  // namespace gw
