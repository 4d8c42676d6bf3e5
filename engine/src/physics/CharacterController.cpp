/*
 * Keeps a character's movement settings within range and passes Move on to the physics world that
 * holds its collider record. Setters and loading apply the same limits, so both must be changed
 * together.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>

#include "PhysicsInternal.h"

namespace gw {

GW_REGISTER_COMPONENT(CharacterController);

CollisionFlags CharacterController::Move(const Vector3& motion) {
    detail::ColliderRecord* rec = detail::PhysicsAccess::Record(*this);
    // Without a live physics object, or while the record is being removed, the motion is dropped
    // and no contact is reported.
    if (!rec || rec->removing || !rec->object) return CollisionNone;
    return rec->world->MoveCharacter(*rec, *this, motion);
}

void CharacterController::SetRadius(float value) {
    value = std::max(value, 1e-3f);
    // Compared after clamping, so setting -1 twice triggers at most one ShapeChanged.
    if (radius_ == value) return;
    radius_ = value;
    ShapeChanged();
}

void CharacterController::SetHeight(float value) {
    value = std::max(value, 0.f);
    if (height_ == value) return;
    height_ = value;
    ShapeChanged();
}

// Step offset, slope limit and skin width are stored without ShapeChanged, unlike radius and
// height.
void CharacterController::SetStepOffset(float value) {
    stepOffset_ = std::max(value, 0.f);
}

void CharacterController::SetSlopeLimit(float degrees) {
    slopeLimit_ = std::clamp(degrees, 0.f, 90.f);
}

void CharacterController::SetSkinWidth(float value) {
    skinWidth_ = std::max(value, 0.f);
}

void CharacterController::Visit(FieldVisitor& v) {
    Collider::Visit(v);
    ::gw::Visit(v, "radius", radius_);
    ::gw::Visit(v, "height", height_);
    ::gw::Visit(v, "stepOffset", stepOffset_);
    ::gw::Visit(v, "slopeLimit", slopeLimit_);
    ::gw::Visit(v, "skinWidth", skinWidth_);
    if (v.Loading()) {
        radius_ = std::max(radius_, 1e-3f);
        height_ = std::max(height_, 0.f);
        stepOffset_ = std::max(stepOffset_, 0.f);
        slopeLimit_ = std::clamp(slopeLimit_, 0.f, 90.f);
        skinWidth_ = std::max(skinWidth_, 0.f);
        ShapeChanged();
    }
}

void CharacterController::OnDisable() {
    Collider::OnDisable();
    // Clears the results of the last move, so a controller enabled again does not start out with
    // stale ground contact or speed.
    grounded_ = false;
    velocity_ = Vector3(0);
    flags_ = CollisionNone;
}

}  // namespace gw
