/*
 * Ties a collider component to its record in the physics world. Enabling it adds it to the current
 * engine's world; disabling, destroying or freeing it takes it out. Changes to its settings go
 * through ShapeChanged, which reaches the world only while a record exists, so values set earlier
 * are simply stored.
 */
#include "engine/physics/Collider.h"

#include "PhysicsInternal.h"

namespace gw {

namespace {
PhysicsWorld::Impl* WorldOf(detail::ColliderRecord* rec) {
    return rec ? rec->world : nullptr;
}
}  // namespace

Collider::~Collider() {
    // Normally gone already (OnDisable); if not, its object is mid-destruction: tell no one.
    if (auto* w = WorldOf(record_)) w->RemoveCollider(record_, nullptr, true);
}

void Collider::SetIsTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    ShapeChanged();
}

void Collider::SetCenter(const Vector3& value) {
    if (center_ == value) return;
    center_ = value;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (auto* w = WorldOf(record_)) w->ColliderChanged(*record_);
}

Rigidbody* Collider::attachedRigidbody() const {
    // A registered collider answers from its record; otherwise the search starts at its own object
    // and climbs to the nearest ancestor with a Rigidbody.
    if (record_) return record_->rigidbody.Get();
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

void Collider::Visit(FieldVisitor& v) {
    ::gw::Visit(v, "isTrigger", isTrigger_);
    ::gw::Visit(v, "center", center_);
    ::gw::Visit(v, "material", material_);
}

void Collider::OnEnable() {
    if (Engine::HasCurrent())
        detail::PhysicsAccess::Impl(Engine::Current().Service<PhysicsWorld>()).AddCollider(*this);
}

void Collider::OnDisable() {
    if (auto* w = WorldOf(record_)) w->RemoveCollider(record_);
}

void Collider::OnDestroy() {
    if (auto* w = WorldOf(record_)) w->RemoveCollider(record_);
}

}  // namespace gw
