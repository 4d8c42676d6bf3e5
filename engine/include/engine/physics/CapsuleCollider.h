#pragma once
#include "engine/physics/Collider.h"

namespace gw {

class CapsuleCollider final : public Collider {
    GW_COMPONENT(CapsuleCollider)
public:
    enum Direction { X = 0, Y = 1, Z = 2 };

    float radius() const { return radius_; }
    void SetRadius(float value);
    /// Full height including both caps; below 2 * radius the capsule is a sphere.
    float height() const { return height_; }
    void SetHeight(float value);
    /// The local axis the capsule runs along.
    int direction() const { return direction_; }
    void SetDirection(int axis);

    ColliderShape shape() const override { return ColliderShape::Capsule; }
    void Visit(FieldVisitor& v) override;

private:
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = Y;
};

}  // namespace gw
