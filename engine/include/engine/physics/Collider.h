#pragma once
// Colliders give an object a shape in the physics world. A collider with a Rigidbody on its
// object or a parent becomes part of that body; one without stays where its transform puts it
// (static world geometry, doors moved by code). A trigger collider blocks nothing and reports
// OnTriggerEnter/OnTriggerExit instead.
//
// Trigger rules:
//  - A pair reports when one of the two is a trigger, their layers collide, and at least one
//    side moves: has a Rigidbody (kinematic counts) or a CharacterController on its object or
//    a parent. Two colliders that only ever move by their transforms never report to each
//    other, so a door panel sliding through its own sensor is not counted by it. Give an
//    object moved by code (a walking agent) a kinematic Rigidbody if it must meet static triggers.
//  - A trigger meets only other triggers and colliders that move: static geometry (a solid
//    collider with no body or controller, a wall, a floor, a door panel) never reports, so a
//    moving trigger sliding along the floor costs nothing.
//  - Colliders that share a body or controller never report to each other.
//  - Enter and exit go to every enabled component of both objects, and also to the object of
//    the attached Rigidbody when the collider sits on a child. Each pair enters once and
//    exits once; disabling, deactivating or destroying either collider exits its pairs at once.
#include <string>

#include "engine/core/GameObject.h"

namespace gw {

class Rigidbody;
class PhysicsWorld;

namespace detail {
struct ColliderRecord;
struct PhysicsAccess;
}  // namespace detail

enum class ColliderShape { Box, Sphere, Capsule, Mesh, Character };

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);
    /// Shape centre in the object's local space (scaled with it).
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& value);
    /// Physics material name ("Metal", "Wood", …); read by impact effects.
    const std::string& material() const { return material_; }
    void SetMaterial(std::string value) { material_ = std::move(value); }

    /// The Rigidbody this collider moves with (on this object or the nearest parent), or null.
    Rigidbody* attachedRigidbody() const;

    virtual ColliderShape shape() const = 0;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    /// Subclasses call this after a size change so the physics shape follows.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend struct detail::PhysicsAccess;
    bool isTrigger_ = false;
    Vector3 center_{0};
    std::string material_;
    detail::ColliderRecord* record_ = nullptr;
};

}  // namespace gw
