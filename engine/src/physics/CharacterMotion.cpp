// The character controller's move: our own sweep-and-slide in three passes (step up, slide
// across, settle down) against static geometry, kinematic bodies and other controllers.
#include <algorithm>
#include <cmath>

#include "PhysicsInternal.h"
#include "engine/core/Time.h"

namespace gw {

using detail::ColliderRecord;
using detail::FromBt;
using detail::ObjectTag;
using detail::SweepHit;
using detail::ToBt;

namespace {

constexpr int kSlideIterations = 4;
constexpr float kTiny = 1e-6f;
const Vector3 kUp(0, 1, 0);

int ClampLayer(int layer) { return layer >= 0 && layer < 32 ? layer : 0; }

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct CharacterSweep final : btCollisionWorld::ConvexResultCallback {
    CharacterSweep(const PhysicsWorld::Impl& w, const ColliderRecord& r, const btVector3& d)
        : world(w), rec(r), dir(d) {}
    const PhysicsWorld::Impl& world;
    const ColliderRecord& rec;
    btVector3 dir;
    bool found = false;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return obj != rec.object.get() && world.BlocksCharacter(rec, obj, -1);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (!world.BlocksCharacter(rec, r.m_hitCollisionObject, child)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() < 1e-12f) return m_closestHitFraction;
        n.normalize();
        // Touching something we move away from or along does not block.
        if (n.dot(dir) > -1e-4f) return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        normal = n;
        point = r.m_hitPointLocal;
        found = true;
        return r.m_hitFraction;
    }
};

struct Penetration final : btCollisionWorld::ContactResultCallback {
    Penetration(const PhysicsWorld::Impl& w, const ColliderRecord& r) : world(w), rec(r) {}
    const PhysicsWorld::Impl& world;
    const ColliderRecord& rec;
    float depth = 0;
    btVector3 normal{0, 0, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return obj != rec.object.get() && world.BlocksCharacter(rec, obj, -1);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        bool selfFirst = w0->getCollisionObject() == rec.object.get();
        const btCollisionObject* other = selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        if (!world.BlocksCharacter(rec, other, selfFirst ? index1 : index0)) return 0;
        float d = cp.getDistance();
        if (d >= 0 || -d <= depth) return 0;
        depth = -d;
        // The normal points from B towards A.
        normal = selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        return 0;
    }
};

struct LedgeRay final : btCollisionWorld::RayResultCallback {
    LedgeRay(const PhysicsWorld::Impl& w, const ColliderRecord& r) : world(w), rec(r) {}
    const PhysicsWorld::Impl& world;
    const ColliderRecord& rec;
    btVector3 normal{0, 0, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return obj != rec.object.get() && world.BlocksCharacter(rec, obj, -1);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (!world.BlocksCharacter(rec, r.m_collisionObject, child)) return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

}  // namespace

bool PhysicsWorld::Impl::BlocksCharacter(const ColliderRecord& character, const btCollisionObject* other,
                                         int childIndex) const {
    const ObjectTag* tag = other ? static_cast<const ObjectTag*>(other->getUserPointer()) : nullptr;
    if (!tag || tag->trigger || tag->dynamic) return false;
    if (tag->mover == character.collider) return false;  // carried along with this controller
    const ColliderRecord* hit = tag->collider ? tag->collider : (childIndex >= 0 ? ResolveHit(other, childIndex) : nullptr);
    if (hit && (hit->removing || hit->collider->IsDestroyed())) return false;
    int layer = hit ? hit->layer : tag->layer;
    return LayersCollide(character.layer, layer);
}

SweepHit PhysicsWorld::Impl::SweepCharacter(ColliderRecord& rec, const Vector3& from, const Vector3& delta) {
    SweepHit result;
    float length = glm::length(delta);
    if (length < kTiny) return result;
    auto* shape = static_cast<btConvexShape*>(rec.shape.get());
    btTransform a(btQuaternion::getIdentity(), ToBt(from));
    btTransform b(btQuaternion::getIdentity(), ToBt(from + delta));
    CharacterSweep cb(*this, rec, ToBt(delta / length));
    world.convexSweepTest(shape, a, b, cb, 0.f);
    if (!cb.found) return result;
    result.hit = true;
    result.distance = cb.m_closestHitFraction * length;
    result.normal = FromBt(cb.normal);
    result.point = FromBt(cb.point);
    return result;
}

void PhysicsWorld::Impl::PlaceCharacter(ColliderRecord& rec, const Vector3& center) {
    rec.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
}

Vector3 PhysicsWorld::Impl::Depenetrate(ColliderRecord& rec, Vector3 center) {
    for (int i = 0; i < 4; ++i) {
        PlaceCharacter(rec, center);
        Penetration cb(*this, rec);
        world.contactTest(rec.object.get(), cb);
        if (cb.depth <= 1e-4f) break;
        center += FromBt(cb.normal) * (cb.depth + 1e-4f);
    }
    return center;
}

Vector3 PhysicsWorld::Impl::Slide(ColliderRecord& rec, Vector3 center, Vector3 motion, bool sidePass,
                                  float cosLimit, float skin, std::uint8_t& flags) {
    const Vector3 original = motion;
    for (int i = 0; i < kSlideIterations; ++i) {
        float length = glm::length(motion);
        if (length < kTiny) break;
        SweepHit hit = SweepCharacter(rec, center, motion);
        if (!hit.hit) {
            center += motion;
            break;
        }
        Vector3 dir = motion / length;
        float advance = std::max(0.f, hit.distance - skin);
        center += dir * advance;
        Vector3 n = hit.normal;
        if (n.y >= cosLimit) {
            flags |= CollisionBelow;
        } else {
            if (n.y < -0.1f)
                flags |= CollisionAbove;
            else
                flags |= CollisionSides;
            if (sidePass) {
                // Too steep to walk: it stops us like a wall, never lifts us.
                n.y = 0;
                float len = glm::length(n);
                if (len < 1e-4f) break;
                n /= len;
            }
        }
        Vector3 rest = dir * (length - advance);
        motion = rest - n * glm::dot(rest, n);
        if (glm::dot(motion, original) <= 0) break;  // would turn back: a corner
    }
    return center;
}

bool PhysicsWorld::Impl::IsLedge(ColliderRecord& rec, const Vector3& center, const SweepHit& hit,
                                 float cosLimit) {
    // A capsule resting on the edge of a step gets a tilted contact normal. Look just beyond
    // the contact, away from the capsule's axis: flat walkable ground there means a ledge.
    Vector3 out = hit.point - center;
    out.y = 0;
    float len = glm::length(out);
    if (len < 1e-4f) return false;
    Vector3 probe = hit.point + out / len * 0.02f;
    btVector3 from = ToBt(probe + kUp * 0.05f), to = ToBt(probe - kUp * 0.1f);
    LedgeRay cb(*this, rec);
    world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    btVector3 n = cb.normal;
    if (n.length2() < 1e-12f) return false;
    return n.normalized().y() >= cosLimit;
}

CollisionFlags PhysicsWorld::Impl::MoveCharacter(ColliderRecord& rec, CharacterController& cc,
                                                 const Vector3& requested) {
    Transform* t = cc.transform();
    Vector3 scale = glm::abs(t->lossyScale());
    if (glm::length(scale - rec.scale) > 1e-5f) ColliderChanged(rec);
    rec.layer = ClampLayer(cc.gameObject()->layer);
    rec.tag.layer = rec.layer;

    Vector3 motion = Finite(requested) ? requested : Vector3(0);
    const float skin = cc.skinWidth();
    const float stepOffset = cc.stepOffset();
    const float cosLimit = std::cos(std::clamp(cc.slopeLimit(), 0.f, 90.f) * math::kDeg2Rad) - 1e-4f;
    const bool wasGrounded = cc.isGrounded();

    const Vector3 startPosition = t->position();
    const Vector3 offset = t->TransformPoint(cc.center()) - startPosition;
    Vector3 center = Depenetrate(rec, startPosition + offset);
    std::uint8_t flags = CollisionNone;

    const float vertical = motion.y;
    const Vector3 across(motion.x, 0, motion.z);
    const bool walking = glm::length(across) > 1e-6f;

    // 1. Up: the requested rise, or a step's height when walking on the ground.
    float lift = (wasGrounded && vertical <= 0 && walking) ? stepOffset : 0.f;
    float rise = std::max(vertical, 0.f) + lift;
    float lifted = 0;
    if (rise > 0) {
        SweepHit hit = SweepCharacter(rec, center, kUp * rise);
        float moved = hit.hit ? std::max(0.f, hit.distance - skin) : rise;
        center.y += moved;
        if (vertical > 0) {
            if (hit.hit && moved < vertical) flags |= CollisionAbove;
        } else {
            lifted = moved;
        }
    }

    // 2. Across: slide along whatever stands in the way.
    if (walking) center = Slide(rec, center, across, true, cosLimit, skin, flags);

    // 3. Down: undo the lift, apply the requested fall and, when on the ground, snap down
    //    slopes and small steps so walking downhill stays grounded.
    bool grounded = false;
    float fall = std::max(-vertical, 0.f) + lifted;
    float snap = (wasGrounded && vertical <= 0) ? std::max(stepOffset, 2.f * skin) : 0.f;
    if (fall + snap > 0) {
        SweepHit hit = SweepCharacter(rec, center, -kUp * (fall + snap));
        if (!hit.hit) {
            center.y -= fall;
        } else {
            float drop = std::max(0.f, hit.distance - skin);
            bool walkable = hit.normal.y >= cosLimit || IsLedge(rec, center, hit, cosLimit);
            if (walkable) {
                center.y -= drop;
                grounded = true;
                flags |= CollisionBelow;
            } else if (drop <= fall) {
                // Steep ground: slide down along it with what is left of the fall.
                center.y -= drop;
                float rest = fall - drop;
                Vector3 down = -kUp * rest;
                Vector3 along = down - hit.normal * glm::dot(down, hit.normal);
                flags |= CollisionSides;
                center = Slide(rec, center, along, false, cosLimit, skin, flags);
            } else {
                center.y -= fall;  // the steep surface is only within the snap range
            }
        }
    }

    Vector3 newPosition = center - offset;
    t->SetPosition(newPosition);
    PlaceCharacter(rec, center);
    world.updateSingleAabb(rec.object.get());
    btTransform pose = ColliderWorld(rec);
    rec.position = FromBt(pose.getOrigin());
    rec.rotation = Quaternion(1, 0, 0, 0);

    float dt = Engine::HasCurrent() ? Time::deltaTime() : 0.f;
    Vector3 velocity = dt > 0 ? (newPosition - startPosition) / dt : Vector3(0);
    auto result = static_cast<CollisionFlags>(flags);
    detail::PhysicsAccess::SetMotionResult(cc, grounded, velocity, result);
    return result;
}

}  // namespace gw
