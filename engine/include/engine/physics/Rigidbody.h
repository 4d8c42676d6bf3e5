#pragma once
// A body moved by physics. Its shape is every collider on its object and on children that
// have no nearer Rigidbody. A dynamic body writes its pose to the transform after each
// physics step; moving the transform by hand teleports it (keeping its velocity). A kinematic
// body is not pushed by anything and follows its transform (a tween, an animation), pushing
// dynamic bodies out of its way.
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

namespace gw {

namespace detail {
struct BodyRecord;
struct PhysicsAccess;
}  // namespace detail

class Rigidbody final : public Component {
    GW_COMPONENT(Rigidbody)
public:
    ~Rigidbody() override;

    /// Kilograms (at least 0.0001).
    float mass() const { return mass_; }
    void SetMass(float value);
    /// Linear drag: velocity falls by 1 / (1 + drag * dt) per step.
    float drag() const { return drag_; }
    void SetDrag(float value);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float value);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value);
    /// Switching to dynamic starts from rest at the transform's pose.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool value);
    /// No rotation from collisions or torques.
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool value);

    /// Of the centre of mass, metres per second (for a kinematic body: its last step's motion).
    Vector3 velocity() const;
    void SetVelocity(const Vector3& value);
    /// Radians per second about world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& value);
    Vector3 worldCenterOfMass() const;

    /// Ignored by kinematic bodies and by bodies not in the world (inactive objects).
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// AddForce(impulse, ForceMode::Impulse).
    void AddImpulse(const Vector3& impulse) { AddForce(impulse, ForceMode::Impulse); }
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    /// A force or impulse applied at a world point (adds spin).
    void AddForceAtPosition(const Vector3& force, const Vector3& position,
                            ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct detail::PhysicsAccess;
    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    // Held while the body is out of the world; applied when it enters.
    Vector3 velocity_{0};
    Vector3 angularVelocity_{0};
    detail::BodyRecord* record_ = nullptr;
};

}  // namespace gw
