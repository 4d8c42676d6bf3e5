#pragma once
// An upright capsule moved by Move(delta) with sweep-and-slide against static geometry,
// kinematic bodies and other controllers (dynamic bodies do not block it; they are pushed
// out of the capsule by the physics step). It steps onto ledges up to stepOffset high, walks
// slopes up to slopeLimit and slides along anything steeper as along a wall. The capsule stays
// upright whatever the transform's rotation; `center` is in the object's local space.
#include <cstdint>

#include "engine/physics/Collider.h"

namespace gw {

enum CollisionFlags : std::uint8_t {
    CollisionNone = 0,
    CollisionSides = 1,
    CollisionAbove = 2,
    CollisionBelow = 4,
};

class CharacterController final : public Collider {
    GW_COMPONENT(CharacterController)
public:
    /// Moves by `motion` (world space, metres) and returns what the capsule touched. Does
    /// nothing while the controller is disabled or its object inactive.
    CollisionFlags Move(const Vector3& motion);

    /// Standing on walkable ground after the last Move.
    bool isGrounded() const { return grounded_; }
    /// The last Move's actual displacement divided by the frame's time step.
    Vector3 velocity() const { return velocity_; }
    CollisionFlags collisionFlags() const { return flags_; }

    float radius() const { return radius_; }
    void SetRadius(float value);
    /// Full height including both caps.
    float height() const { return height_; }
    void SetHeight(float value);
    float stepOffset() const { return stepOffset_; }
    void SetStepOffset(float value);
    /// Steepest walkable slope in degrees.
    float slopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float degrees);
    /// Gap kept between the capsule and what it touches.
    float skinWidth() const { return skinWidth_; }
    void SetSkinWidth(float value);

    ColliderShape shape() const override { return ColliderShape::Character; }
    void Visit(FieldVisitor& v) override;
    void OnDisable() override;

private:
    friend struct detail::PhysicsAccess;
    float radius_ = 0.5f;
    float height_ = 2.f;
    float stepOffset_ = 0.3f;
    float slopeLimit_ = 45.f;
    float skinWidth_ = 0.02f;
    bool grounded_ = false;
    Vector3 velocity_{0};
    CollisionFlags flags_ = CollisionNone;
};

}  // namespace gw
