/*
 * Ties a component to a Bullet body through record_, which is set while the physics world knows
 * the component. Settings live in the component's own fields and are passed on to the world when a
 * record exists. Velocity, force and sleep calls act on the Bullet body directly, but only while
 * it is in the world and not kinematic. OnEnable adds the component to the world; OnDisable,
 * OnDestroy and the destructor each remove the record if one is still set.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "PhysicsInternal.h"

namespace gw {

GW_REGISTER_COMPONENT(Rigidbody);

using detail::FromBt;
using detail::ToBt;

namespace {
// Null stands for both no record and a record whose body is out of the world, so callers need one
// check before touching Bullet.
btRigidBody* BodyOf(detail::BodyRecord* rec) {
    return rec && rec->inWorld ? rec->body.get() : nullptr;
}
}  // namespace

Rigidbody::~Rigidbody() {
    if (record_) record_->world->RemoveBody(record_);
}

void Rigidbody::SetMass(float value) {
    // Bullet treats zero mass as a static body, so SetMass(0) stores 0.0001 instead.
    mass_ = std::max(value, 1e-4f);
    if (record_) record_->world->BodySettingsChanged(*record_);
}

void Rigidbody::SetDrag(float value) {
    drag_ = std::max(value, 0.f);
    if (record_) record_->world->BodySettingsChanged(*record_);
}

void Rigidbody::SetAngularDrag(float value) {
    angularDrag_ = std::max(value, 0.f);
    if (record_) record_->world->BodySettingsChanged(*record_);
}

void Rigidbody::SetUseGravity(bool value) {
    if (useGravity_ == value) return;
    useGravity_ = value;
    if (record_) record_->world->BodySettingsChanged(*record_);
}

void Rigidbody::SetIsKinematic(bool value) {
    // Setting the same value again stops here and leaves the stored velocities alone.
    if (isKinematic_ == value) return;
    isKinematic_ = value;
    velocity_ = Vector3(0);
    angularVelocity_ = Vector3(0);
    if (record_) record_->world->SetKinematic(*record_, value);
}

void Rigidbody::SetFreezeRotation(bool value) {
    if (freezeRotation_ == value) return;
    freezeRotation_ = value;
    if (record_) record_->world->BodySettingsChanged(*record_);
}

Vector3 Rigidbody::velocity() const {
    if (auto* body = BodyOf(record_)) return FromBt(body->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const Vector3& value) {
    auto* body = BodyOf(record_);
    // Without a live body, or while kinematic, the value is only stored in the field.
    if (!body || isKinematic_) {
        velocity_ = value;
        return;
    }
    body->setLinearVelocity(ToBt(value));
    // Bullet does not wake a sleeping body when its velocity changes, so a resting body would
    // otherwise stay put.
    body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    if (auto* body = BodyOf(record_)) return FromBt(body->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
    auto* body = BodyOf(record_);
    if (!body || isKinematic_) {
        angularVelocity_ = value;
        return;
    }
    body->setAngularVelocity(ToBt(value));
    body->activate(true);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (auto* body = BodyOf(record_)) return FromBt(body->getCenterOfMassPosition());
    return transform()->position();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    auto* body = BodyOf(record_);
    // Forces that arrive with no live body are dropped, not queued.
    if (!body || isKinematic_) return;
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            body->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides force by mass, so multiplying first cancels it: acceleration 2 on
            // mass 5 applies force 10 and still gives 2.
            body->applyCentralForce(f * std::max(mass_, 1e-4f));
            break;
        case ForceMode::Impulse:
            body->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body->setLinearVelocity(body->getLinearVelocity() + f);
            break;
    }
    body->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    auto* body = BodyOf(record_);
    if (!body || isKinematic_) return;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Adds one fixed step's worth of spin directly, which leaves inertia out: 10 with a
            // step of 0.02 adds 0.2.
            body->setAngularVelocity(body->getAngularVelocity() +
                                     t * record_->world->fixedDeltaTime);
            break;
        case ForceMode::Impulse:
            body->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            body->setAngularVelocity(body->getAngularVelocity() + t);
            break;
    }
    body->activate(true);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    auto* body = BodyOf(record_);
    if (!body || isKinematic_) return;
    btVector3 f = ToBt(force);
    // Bullet wants the offset from the centre of mass, not a world point: centre (0,1,0) and
    // position (0,3,0) give (0,2,0).
    btVector3 arm = ToBt(position) - body->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            body->applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            body->applyForce(f * std::max(mass_, 1e-4f), arm);
            break;
        case ForceMode::Impulse:
            body->applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            // Impulse is mass times velocity change: a change of 3 on mass 2 applies 6. The
            // resulting spin still depends on inertia.
            body->applyImpulse(f * std::max(mass_, 1e-4f), arm);
            break;
    }
    body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    auto* body = BodyOf(record_);
    return body && !isKinematic_ && !body->isActive();
}

void Rigidbody::WakeUp() {
    if (auto* body = BodyOf(record_); body && !isKinematic_) body->activate(true);
}

void Rigidbody::Sleep() {
    auto* body = BodyOf(record_);
    if (!body || isKinematic_) return;
    // Cleared first so that the body does not resume its old motion when something wakes it.
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::Visit(FieldVisitor& v) {
    ::gw::Visit(v, "mass", mass_);
    ::gw::Visit(v, "drag", drag_);
    ::gw::Visit(v, "angularDrag", angularDrag_);
    ::gw::Visit(v, "useGravity", useGravity_);
    ::gw::Visit(v, "isKinematic", isKinematic_);
    ::gw::Visit(v, "freezeRotation", freezeRotation_);
    // Loading writes the fields without the setters, so their limits are applied again here,
    // before the body is built from them.
    if (v.Loading()) {
        mass_ = std::max(mass_, 1e-4f);
        drag_ = std::max(drag_, 0.f);
        angularDrag_ = std::max(angularDrag_, 0.f);
        if (record_) record_->world->BuildBody(*record_);
    }
}

void Rigidbody::OnEnable() {
    if (Engine::HasCurrent())
        detail::PhysicsAccess::Impl(Engine::Current().Service<PhysicsWorld>()).AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (record_) record_->world->RemoveBody(record_);
}

void Rigidbody::OnDestroy() {
    if (record_) record_->world->RemoveBody(record_);
}

}  // namespace gw
