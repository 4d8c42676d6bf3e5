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

// Anything outside 0 to 31 becomes layer 0, so the 32 rows of the layer matrix are never indexed
// out of range.
int ClampLayer(int layer) {
    return layer >= 0 && layer < 32 ? layer : 0;
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Keeps the nearest blocking hit of a swept capsule. A rejected hit returns the current fraction
// unchanged, so the sweep carries on past it, and `found` stays false when every hit was rejected.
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
        // No child is known at this stage, so a body is judged by its tag's layer here and by the
        // child's own layer once it is hit.
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return obj != rec.object.get() && world.BlocksCharacter(rec, obj, -1);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        // For a compound, Bullet reports the child's index in m_triangleIndex; -1 means no shape
        // info came with the hit.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (!world.BlocksCharacter(rec, r.m_hitCollisionObject, child)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                               r.m_hitNormalLocal;
        // A zero-length normal cannot be normalised and would put NaN into the slide.
        if (n.length2() < 1e-12f) return m_closestHitFraction;
        // With both vectors at unit length, the dot product below is a cosine; -1e-3 ignores
        // surfaces within about 0.06 degrees of parallel to the motion, such as the floor being
        // walked on.
        n.normalize();
        // Touching something we move away from or along does not block.
        if (n.dot(dir) > -1e-3f) return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        normal = n;
        // Run and IsLedge read this point as a world position, so it gets no transform, unlike the
        // normal.
        point = r.m_hitPointLocal;
        found = true;
        return r.m_hitFraction;
    }
};

// Keeps only the deepest overlap of a contact test, with its normal turned to push the controller
// out. Depenetrate resolves one such contact per round.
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
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        // Bullet may report the pair in either order, and this decides which child index belongs
        // to the other object and which sign the normal needs.
        bool selfFirst = w0->getCollisionObject() == rec.object.get();
        const btCollisionObject* other =
            selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        if (!world.BlocksCharacter(rec, other, selfFirst ? index1 : index0)) return 0;
        float d = cp.getDistance();
        // A negative distance is an overlap: with depth at 0.01, a contact at -0.02 replaces it,
        // while one at -0.005 or any gap is skipped.
        if (d >= 0 || -d <= depth) return 0;
        depth = -d;
        // The normal points from B towards A.
        normal = selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        return 0;
    }
};

// Closest-hit ray under the same blocking rules as the sweep, so IsLedge cannot take ground from
// something the controller passes through.
struct LedgeRay final : btCollisionWorld::RayResultCallback {
    LedgeRay(const PhysicsWorld::Impl& w, const ColliderRecord& r) : world(w), rec(r) {}
    const PhysicsWorld::Impl& world;
    const ColliderRecord& rec;
    btVector3 normal{0, 0, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return obj != rec.object.get() && world.BlocksCharacter(rec, obj, -1);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (!world.BlocksCharacter(rec, r.m_collisionObject, child)) return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        // hasHit() tests this pointer, so without the assignment IsLedge would never see a hit.
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

}  // namespace

// The one rule for what stops a controller, shared by its sweeps, contact tests and rays. Untagged
// objects, triggers, simulated bodies and whatever moves with the controller let it pass; the rest
// is up to the layer matrix.
bool PhysicsWorld::Impl::BlocksCharacter(const ColliderRecord& character,
                                         const btCollisionObject* other, int childIndex) const {
    const ObjectTag* tag = other ? static_cast<const ObjectTag*>(other->getUserPointer()) : nullptr;
    if (!tag || tag->trigger || tag->dynamic) return false;
    if (tag->mover == character.collider) return false;  // carried along with this controller
    // An object with its own collider resolves directly, while a body needs the child index.
    // Without one `hit` stays null and the body's tag supplies the layer.
    const ColliderRecord* hit =
        tag->collider ? tag->collider : (childIndex >= 0 ? ResolveHit(other, childIndex) : nullptr);
    if (hit && (hit->removing || hit->collider->IsDestroyed())) return false;
    int layer = hit ? hit->layer : tag->layer;
    return LayersCollide(character.layer, layer);
}

// Casts the upright shape along `delta` and reports the distance travelled before contact: a hit
// at fraction 0.25 of a 2 unit delta gives 0.5. The skin is not taken off here; callers do that. A
// near-zero delta returns no hit before the division by its length.
SweepHit PhysicsWorld::Impl::SweepCharacter(ColliderRecord& rec, const Vector3& from,
                                            const Vector3& delta) {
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

// Sets only the object's transform. Its broadphase box stays where it was until MoveCharacter
// calls updateSingleAabb.
void PhysicsWorld::Impl::PlaceCharacter(ColliderRecord& rec, const Vector3& center) {
    rec.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
}

// Pushes the centre out of the deepest overlap, then tests again, since one push can cause or cure
// another. A depth of 0.03 moves it 0.0301 along the normal. After four rounds it gives up, so a
// controller wedged between two walls may still overlap.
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

namespace {

struct MoveResult {
    Vector3 center{0};
    std::uint8_t flags = CollisionNone;
    bool grounded = false;
    // Set only when `grounded` is true.
    float groundHeight = 0;
    bool overreached = false;  // stood on something higher than a step allows
};

// One attempt at a move, in three passes: up (the requested rise, or a step's height when
// walking on the ground), across (slide along what is in the way), down (undo the lift, fall,
// and when on the ground snap down slopes and small steps so walking downhill stays grounded).
class CharacterMove {
public:
    // Works out the limits for one attempt. A 45 degree slope limit gives cosLimit_ = 0.7071 -
    // 0.0001, so a slope exactly at the limit still counts as walkable. With the last ground at
    // height 2 and a step of 0.3, maxGround_ is 2.31; a controller that was airborne may land at
    // any height.
    CharacterMove(PhysicsWorld::Impl& world, ColliderRecord& rec, const CharacterController& cc,
                  bool wasGrounded)
        : world_(world),
          rec_(rec),
          skin_(cc.skinWidth()),
          stepOffset_(cc.stepOffset()),
          cosLimit_(std::cos(std::clamp(cc.slopeLimit(), 0.f, 90.f) * math::kDeg2Rad) - 1e-4f),
          wasGrounded_(wasGrounded),
          maxGround_(wasGrounded ? rec.groundHeight + cc.stepOffset() + 0.01f : INFINITY) {}

    // Changes neither the transform nor the record, so it can be run again from the same start.
    MoveResult Run(Vector3 center, const Vector3& motion, bool allowStep) {
        MoveResult out;
        const float vertical = motion.y;
        const Vector3 across(motion.x, 0, motion.z);
        const bool walking = glm::length(across) > 1e-6f;

        // Only a grounded controller that moves sideways and not upwards is lifted; a jump or a
        // purely vertical move gets no step.
        float lift = (allowStep && wasGrounded_ && vertical <= 0 && walking) ? stepOffset_ : 0.f;
        float rise = std::max(vertical, 0.f) + lift;
        float lifted = 0;
        if (rise > 0) {
            SweepHit hit = world_.SweepCharacter(rec_, center, kUp * rise);
            // Stops a skin's width short: a ceiling hit at 0.25 with a skin of 0.08 allows 0.17. A
            // low ceiling therefore shortens the step instead of cancelling it.
            float moved = hit.hit ? std::max(0.f, hit.distance - skin_) : rise;
            center.y += moved;
            if (vertical > 0) {
                if (hit.hit && moved < vertical) out.flags |= CollisionAbove;
            } else {
                // Records the lift really made, which may be less than stepOffset_, so the down
                // pass removes exactly that much.
                lifted = moved;
            }
        }

        if (walking) center = Slide(center, across, true, !allowStep, out.flags);

        // The sweep covers the fall plus the snap, but the two are kept apart. With vertical -0.1,
        // a lift of 0.3 and a step of 0.3, fall is 0.4 and the sweep is 0.7 long.
        float fall = std::max(-vertical, 0.f) + lifted;
        float snap = (wasGrounded_ && vertical <= 0) ? std::max(stepOffset_, 2.f * skin_) : 0.f;
        if (fall + snap > 0) {
            SweepHit hit = world_.SweepCharacter(rec_, center, -kUp * (fall + snap));
            if (!hit.hit) {
                // With no ground in reach only the fall is applied; adding the snap would yank the
                // controller down when it walks off an edge.
                center.y -= fall;
            } else {
                float drop = std::max(0.f, hit.distance - skin_);
                bool walkable = hit.normal.y >= cosLimit_ || IsLedge(center, hit);
                if (walkable) {
                    // `drop` may exceed `fall` by up to the snap range, and that excess is what
                    // holds the controller to a downhill slope.
                    center.y -= drop;
                    out.grounded = true;
                    out.groundHeight = hit.point.y;
                    out.flags |= CollisionBelow;
                    if (hit.point.y > maxGround_) out.overreached = true;
                } else if (drop <= fall) {
                    // Steep ground: slide down along it with what is left of the fall.
                    center.y -= drop;
                    Vector3 down = -kUp * (fall - drop);
                    // Removes the part of the fall that points into the surface. With 0.3 left on
                    // a 60 degree slope of normal (0.866, 0.5, 0), the result is (0.13, -0.225,
                    // 0). `grounded` stays false.
                    Vector3 along = down - hit.normal * glm::dot(down, hit.normal);
                    out.flags |= CollisionSides;
                    center = Slide(center, along, false, false, out.flags);
                } else {
                    center.y -= fall;  // the steep surface is only within the snap range
                }
            }
        }
        out.center = center;
        return out;
    }

private:
    // Moves along `motion`, turning along each surface met. On the side pass anything too
    // steep to walk stops it like a wall and never lifts it; `wallsOnly` treats every surface so.
    Vector3 Slide(Vector3 center, Vector3 motion, bool sidePass, bool wallsOnly,
                  std::uint8_t& flags) {
        const Vector3 original = motion;
        for (int i = 0; i < kSlideIterations; ++i) {
            float length = glm::length(motion);
            if (length < kTiny) break;
            SweepHit hit = world_.SweepCharacter(rec_, center, motion);
            if (!hit.hit) {
                center += motion;
                break;
            }
            Vector3 dir = motion / length;
            // Zero when already inside the skin; the whole length is then left to be turned along
            // the surface.
            float advance = std::max(0.f, hit.distance - skin_);
            center += dir * advance;
            Vector3 n = hit.normal;
            bool walkable = n.y >= cosLimit_;
            if (walkable) {
                flags |= CollisionBelow;
            } else if (n.y < -0.1f) {
                // A normal more than about 6 degrees below horizontal counts as a ceiling.
                flags |= CollisionAbove;
            } else {
                flags |= CollisionSides;
            }
            // Ceilings are slid along like any surface; only what faces sideways or up is a wall.
            bool ceiling = n.y < -0.1f;
            if (sidePass && !ceiling && (!walkable || wallsOnly)) {
                // Treats the slope as an upright wall, since its tilted normal would turn sideways
                // motion into a climb. A normal with no sideways part gives no wall direction, so
                // the slide ends.
                n.y = 0;
                float len = glm::length(n);
                if (len < 1e-4f) break;
                n /= len;
            }
            Vector3 rest = dir * (length - advance);
            // With 0.6 left along x and a wall normal of (-0.707, 0, 0.707), the motion becomes
            // (0.3, 0, 0.3).
            motion = rest - n * glm::dot(rest, n);
            if (glm::dot(motion, original) <= 0) break;  // would turn back: a corner
        }
        return center;
    }

    // A capsule resting on the edge of a step gets a tilted contact normal. Look just beyond
    // the contact, away from the capsule's axis: flat walkable ground there means a ledge.
    bool IsLedge(const Vector3& center, const SweepHit& hit) {
        Vector3 out = hit.point - center;
        out.y = 0;
        float len = glm::length(out);
        // A contact straight below the axis has no outward side to probe, so the steep normal
        // stands.
        if (len < 1e-4f) return false;
        // Probes 0.02 past the contact with a ray from 0.05 above it to 0.1 below, so a deeper
        // drop behind the edge finds no ledge.
        Vector3 probe = hit.point + out / len * 0.02f;
        btVector3 from = ToBt(probe + kUp * 0.05f), to = ToBt(probe - kUp * 0.1f);
        LedgeRay cb(world_, rec_);
        world_.world.rayTest(from, to, cb);
        if (!cb.hasHit()) return false;
        btVector3 n = cb.normal;
        if (n.length2() < 1e-12f) return false;
        return n.normalized().y() >= cosLimit_;
    }

    PhysicsWorld::Impl& world_;
    ColliderRecord& rec_;
    const float skin_;
    const float stepOffset_;
    const float cosLimit_;
    const bool wasGrounded_;
    const float maxGround_;
};

}  // namespace

CollisionFlags PhysicsWorld::Impl::MoveCharacter(ColliderRecord& rec, CharacterController& cc,
                                                 const Vector3& requested) {
    Transform* t = cc.transform();
    Vector3 scale = glm::abs(t->lossyScale());
    // A changed scale is handled before anything else, because the sweeps below cast rec.shape.
    if (glm::length(scale - rec.scale) > 1e-5f) ColliderChanged(rec);
    rec.layer = ClampLayer(cc.gameObject()->layer);
    rec.tag.layer = rec.layer;

    const Vector3 motion = Finite(requested) ? requested : Vector3(0);
    const Vector3 startPosition = t->position();
    // World vector from the transform to the capsule's centre. The whole move works on the centre,
    // and this is taken off again at the end.
    const Vector3 offset = t->TransformPoint(cc.center()) - startPosition;
    const Vector3 start = Depenetrate(rec, startPosition + offset);

    // isGrounded() still holds the previous move's result, because SetMotionResult is called last.
    CharacterMove move(*this, rec, cc, cc.isGrounded());
    MoveResult result = move.Run(start, motion, true);
    // Stepping up must not carry it onto anything higher than stepOffset (riding up an edge
    // over several moves would): then the move is redone with every obstacle as a wall.
    if (result.overreached ||
        (motion.y <= 0 && result.center.y - start.y > cc.stepOffset() + 0.01f))
        result = move.Run(start, motion, false);

    Vector3 newPosition = result.center - offset;
    t->SetPosition(newPosition);
    PlaceCharacter(rec, result.center);
    // PlaceCharacter leaves the broadphase box behind; without this, other sweeps and queries
    // would look for the controller at its old place.
    world.updateSingleAabb(rec.object.get());
    rec.position = FromBt(ColliderWorld(rec).getOrigin());
    rec.rotation = Quaternion(1, 0, 0, 0);
    // Left alone in the air; the constructor reads it only for a controller that was grounded.
    if (result.grounded) rec.groundHeight = result.groundHeight;

    float dt = Engine::HasCurrent() ? Time::deltaTime() : 0.f;
    // Taken from the distance really covered, including any push out of an overlap: 0.1 units in
    // 0.02 s gives 5. A zero time step gives zero velocity.
    Vector3 velocity = dt > 0 ? (newPosition - startPosition) / dt : Vector3(0);
    auto flags = static_cast<CollisionFlags>(result.flags);
    detail::PhysicsAccess::SetMotionResult(cc, result.grounded, velocity, flags);
    return flags;
}

}  // namespace gw
