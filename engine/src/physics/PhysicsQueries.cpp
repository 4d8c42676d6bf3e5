// Ray casts, sphere casts, overlaps and the layer matrix.
#include <algorithm>
#include <cmath>

#include "PhysicsInternal.h"
#include "engine/physics/Physics.h"

namespace gw {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::FromBt;
using detail::ObjectTag;
using detail::ToBt;

namespace {

// Rays longer than this lose precision in float and cover far more than any level.
constexpr float kMaxQueryDistance = 1e5f;

// Keeps both the matrix index and the bit shift below 32; an out-of-range layer counts as 0.
int ClampLayer(int layer) {
    return layer >= 0 && layer < 32 ? layer : 0;
}

const ObjectTag* TagOf(const btCollisionObject* obj) {
    return obj ? static_cast<const ObjectTag*>(obj->getUserPointer()) : nullptr;
}

// Coarse per-object test; compounds are judged per child when hit.
bool MayAccept(const btBroadphaseProxy* proxy, std::uint32_t mask, QueryTriggers triggers) {
    const ObjectTag* tag = TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!tag) return false;
    if (tag->collider) return PhysicsWorld::Impl::Accepts(*tag->collider, mask, triggers);
    // A body passes whatever the mask, because its colliders may sit on different layers;
    // ResolveHit and Accepts then judge the child that was hit.
    return tag->body != nullptr;
}

// Holds the child index for a compound. For a lone mesh it can be a triangle number, which does no
// harm because ResolveHit ignores the index when the object has its own collider.
int ChildIndexOf(const btCollisionWorld::LocalShapeInfo* info) {
    return info ? info->m_triangleIndex : -1;
}

// Normalised query direction and clamped length; false for a query that cannot hit anything.
bool PrepareQuery(const Vector3& direction, float maxDistance, Vector3& dir, float& length) {
    float len = glm::length(direction);
    // The negated comparisons also turn away NaN, which fails every comparison. An infinite
    // maxDistance passes and is cut to kMaxQueryDistance below.
    if (!(len > 1e-8f) || !std::isfinite(len) || !(maxDistance > 0)) return false;
    // The direction's length does not scale the range: (0, 0, 2) with a distance of 10 searches 10
    // units, not 20.
    dir = direction / len;
    length = std::min(maxDistance, kMaxQueryDistance);
    return true;
}

// Returns a unit normal pointing back against the query, so hits on the back of a triangle read
// like hits on its front. A degenerate normal becomes the reversed query direction.
Vector3 FacingNormal(const btVector3& n, const Vector3& dir) {
    Vector3 v = FromBt(n);
    float len = glm::length(v);
    v = len > 1e-8f ? v / len : -dir;
    return glm::dot(v, dir) > 0 ? -v : v;
}

// Keeps the nearest accepted hit. Callers test `best`, which stays null if everything was refused.
struct ClosestRay final : btCollisionWorld::RayResultCallback {
    ClosestRay(std::uint32_t m, QueryTriggers t) : mask(m), triggers(t) {}
    std::uint32_t mask;
    QueryTriggers triggers;
    ColliderRecord* best = nullptr;
    btVector3 normal{0, 0, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return MayAccept(proxy, mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        ColliderRecord* rec =
            PhysicsWorld::Impl::ResolveHit(r.m_collisionObject, ChildIndexOf(r.m_localShapeInfo));
        // The unchanged fraction lets the ray go on through a refused collider to whatever lies
        // behind it.
        if (!rec || !PhysicsWorld::Impl::Accepts(*rec, mask, triggers)) return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        // Shrinking the fraction lets Bullet skip anything farther away.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = rec;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// Collects hits into the caller's buffer. It never lowers the closest fraction, so the ray is
// followed over its full length. The first `count` entries are valid but unsorted until RaycastAll
// orders them.
struct AllRays final : btCollisionWorld::RayResultCallback {
    AllRays(std::uint32_t m, QueryTriggers t, RaycastHit* b, int c, Vector3 o, Vector3 d, float l)
        : mask(m), triggers(t), buffer(b), capacity(c), origin(o), dir(d), length(l) {}
    std::uint32_t mask;
    QueryTriggers triggers;
    RaycastHit* buffer;
    int capacity;
    int count = 0;
    Vector3 origin, dir;
    float length;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return MayAccept(proxy, mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        ColliderRecord* rec =
            PhysicsWorld::Impl::ResolveHit(r.m_collisionObject, ChildIndexOf(r.m_localShapeInfo));
        if (!rec || !PhysicsWorld::Impl::Accepts(*rec, mask, triggers)) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        RaycastHit hit;
        hit.collider = rec->collider;
        // The fraction runs over the clamped length: 0.3 of a 50 unit ray is 15 units.
        hit.distance = r.m_hitFraction * length;
        hit.point = origin + dir * hit.distance;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() *
                                               r.m_hitNormalLocal;
        hit.normal = FacingNormal(n, dir);
        // One entry per collider (a mesh can be crossed several times): its nearest hit.
        for (int i = 0; i < count; ++i) {
            if (buffer[i].collider != hit.collider) continue;
            if (hit.distance < buffer[i].distance) buffer[i] = hit;
            return m_closestHitFraction;
        }
        if (count < capacity) {
            buffer[count++] = hit;
        } else {
            // A full buffer gives up its farthest entry for a nearer hit, so it ends with the
            // nearest colliders whatever order Bullet reports them in. With room for two and
            // distances 4 and 9 stored, a hit at 6 replaces the 9 and one at 12 is dropped.
            int farthest = 0;
            for (int i = 1; i < count; ++i)
                if (buffer[i].distance > buffer[farthest].distance) farthest = i;
            if (hit.distance < buffer[farthest].distance) buffer[farthest] = hit;
        }
        return m_closestHitFraction;
    }
};

// The sweep counterpart of ClosestRay. It also stores the contact point, which for a sphere does
// not lie on the line its centre follows.
struct ClosestSweep final : btCollisionWorld::ConvexResultCallback {
    ClosestSweep(std::uint32_t m, QueryTriggers t) : mask(m), triggers(t) {}
    std::uint32_t mask;
    QueryTriggers triggers;
    ColliderRecord* best = nullptr;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return MayAccept(proxy, mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        ColliderRecord* rec = PhysicsWorld::Impl::ResolveHit(r.m_hitCollisionObject,
                                                             ChildIndexOf(r.m_localShapeInfo));
        if (!rec || !PhysicsWorld::Impl::Accepts(*rec, mask, triggers)) return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        best = rec;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        point = r.m_hitPointLocal;
        return r.m_hitFraction;
    }
};

// Lists each overlapping collider once. Colliders found after the buffer is full are dropped
// without notice, so a count equal to the capacity may mean there were more.
struct Overlaps final : btCollisionWorld::ContactResultCallback {
    Overlaps(const btCollisionObject* q, std::uint32_t m, QueryTriggers t, Collider** b, int c)
        : query(q), mask(m), triggers(t), buffer(b), capacity(c) {}
    const btCollisionObject* query;
    std::uint32_t mask;
    QueryTriggers triggers;
    Collider** buffer;
    int capacity;
    int count = 0;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return MayAccept(proxy, mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        // A positive distance is a gap; exact touching, at 0, still counts as overlap.
        if (cp.getDistance() > 0) return 0;
        // The query object can be on either side of the pair, so the other object and its child
        // index have to be picked to match.
        bool queryFirst = w0->getCollisionObject() == query;
        const btCollisionObject* other =
            queryFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        ColliderRecord* rec = PhysicsWorld::Impl::ResolveHit(other, queryFirst ? index1 : index0);
        if (!rec || !PhysicsWorld::Impl::Accepts(*rec, mask, triggers)) return 0;
        // One collider can yield several contact points, and a mesh several triangles.
        for (int i = 0; i < count; ++i)
            if (buffer[i] == rec->collider) return 0;
        if (count < capacity) buffer[count++] = rec->collider;
        return 0;
    }
};

// Does not check that an engine exists, so every call through the static facade needs a current
// one.
PhysicsWorld& World() {
    return Engine::Current().Service<PhysicsWorld>();
}

}  // namespace

// ---------------------------------------------------------------------------------------------

bool PhysicsWorld::Impl::Accepts(const ColliderRecord& rec, std::uint32_t mask,
                                 QueryTriggers triggers) {
    // A collider whose exits are still being delivered is hidden from queries, even while its
    // Bullet object may remain.
    if (rec.removing) return false;
    const Collider* c = rec.collider;
    if (c->IsDestroyed()) return false;
    if (rec.trigger && triggers == QueryTriggers::Ignore) return false;
    // Reads the layer from the game object instead of rec.layer, so a change made since the last
    // sync already counts.
    return LayerMask::Contains(mask, ClampLayer(c->gameObject()->layer));
}

// Maps a Bullet hit to the collider behind it. An object with its own collider answers directly; a
// body's compound answers through the child shape's user pointer. Null comes back for an untagged
// object and for a missing or out-of-range child index, so callers must check.
ColliderRecord* PhysicsWorld::Impl::ResolveHit(const btCollisionObject* obj, int childIndex) {
    const ObjectTag* tag = TagOf(obj);
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider;
    if (!tag->body) return nullptr;
    btCompoundShape* compound = tag->body->compound.get();
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
    return static_cast<ColliderRecord*>(compound->getChildShape(childIndex)->getUserPointer());
}

bool PhysicsWorld::Impl::LayersCollide(int a, int b) const {
    a = ClampLayer(a);
    b = ClampLayer(b);
    // Row a, bit b: for layers 3 and 5 this reads bit 5 of row 3. One lookup is enough because
    // IgnoreLayerCollision writes both rows.
    return (layerMatrix[static_cast<std::size_t>(a)] >> b) & 1u;
}

void PhysicsWorld::Impl::RefreshLayers(int a, int b) {
    // Pairs already found must be re-judged by the filter.
    for (auto& rec : colliders)
        if (rec->object && (rec->layer == a || rec->layer == b))
            world.refreshBroadphaseProxy(rec->object.get());
    // Colliders inside a body's compound have no object to refresh in the loop above; their body's
    // proxy is refreshed here.
    for (auto& rec : bodies)
        if (rec->inWorld && (rec->layer == a || rec->layer == b))
            world.refreshBroadphaseProxy(rec->body.get());
}

// Finds the nearest accepted collider along the ray. `hit` is written only on success, so after
// false it holds whatever the caller left in it.
bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           RaycastHit& hit, std::uint32_t layerMask, QueryTriggers triggers) {
    Vector3 dir;
    float length = 0;
    if (!PrepareQuery(direction, maxDistance, dir, length)) return false;
    // Must precede the cast, which sees only the poses on the Bullet side and not the transforms.
    impl_->SyncForQuery();
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    ClosestRay cb(layerMask, triggers);
    impl_->world.rayTest(from, to, cb);
    if (!cb.best) return false;
    hit.collider = cb.best->collider;
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = FacingNormal(cb.normal, dir);
    return true;
}

// Fills the buffer with at most one hit per collider, nearest first, and returns how many were
// written. When more colliders are crossed than fit, the nearest ones are kept.
int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                             RaycastHit* buffer, int capacity, std::uint32_t layerMask,
                             QueryTriggers triggers) {
    if (!buffer || capacity <= 0) return 0;
    Vector3 dir;
    float length = 0;
    if (!PrepareQuery(direction, maxDistance, dir, length)) return 0;
    impl_->SyncForQuery();
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    AllRays cb(layerMask, triggers, buffer, capacity, origin, dir, length);
    impl_->world.rayTest(from, to, cb);
    // Only the first `count` entries were written, so the rest of the buffer is left alone.
    std::sort(buffer, buffer + cb.count,
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return cb.count;
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                              float maxDistance, RaycastHit& hit, std::uint32_t layerMask,
                              QueryTriggers triggers) {
    Vector3 dir;
    float length = 0;
    if (!PrepareQuery(direction, maxDistance, dir, length) || !std::isfinite(radius)) return false;
    impl_->SyncForQuery();
    // The one query sphere is shared, so every call sets its size before use. A zero or negative
    // radius becomes 1e-4, which makes the cast close to a ray.
    impl_->querySphere.setUnscaledRadius(std::max(radius, 1e-4f));
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    ClosestSweep cb(layerMask, triggers);
    impl_->world.convexSweepTest(&impl_->querySphere, from, to, cb, 0.f);
    if (!cb.best) return false;
    hit.collider = cb.best->collider;
    // This is how far the sphere's centre travels before contact, not the distance from the origin
    // to hit.point.
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = FromBt(cb.point);
    hit.normal = FacingNormal(cb.normal, dir);
    return true;
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, Collider** buffer,
                                int capacity, std::uint32_t layerMask, QueryTriggers triggers) {
    // Unlike SphereCast, a negative radius finds nothing here; written as !(radius >= 0), the test
    // also refuses NaN.
    if (!buffer || capacity <= 0 || !(radius >= 0) || !std::isfinite(radius)) return 0;
    impl_->SyncForQuery();
    impl_->querySphere.setUnscaledRadius(std::max(radius, 1e-4f));
    impl_->queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    Overlaps cb(&impl_->queryObject, layerMask, triggers, buffer, capacity);
    // The query object itself is what gets tested, and Overlaps tells it apart from the other side
    // by its pointer.
    impl_->world.contactTest(&impl_->queryObject, cb);
    return cb.count;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    // Out-of-range layers are refused, not clamped, since clamping would quietly change the rules
    // for layer 0.
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto& m = impl_->layerMatrix;
    if (ignore) {
        // Both rows change together to keep the matrix symmetric: ignoring 3 and 5 clears bit 5 of
        // row 3 and bit 3 of row 5.
        m[static_cast<std::size_t>(a)] &= ~(1u << b);
        m[static_cast<std::size_t>(b)] &= ~(1u << a);
    } else {
        m[static_cast<std::size_t>(a)] |= 1u << b;
        m[static_cast<std::size_t>(b)] |= 1u << a;
    }
    // Comes after the matrix is written, because the refreshed pairs are judged again by the new
    // bits.
    impl_->RefreshLayers(a, b);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    return impl_->LayersCollide(a, b);
}

Vector3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    impl_->gravity = g;
    impl_->world.setGravity(ToBt(g));
    // Bullet only tells awake bodies; sleeping ones must learn it too.
    for (auto& rec : impl_->bodies) {
        // Kinematic bodies and those with gravity switched off keep their own setting.
        if (!rec->inWorld || rec->rb->isKinematic() || !rec->rb->useGravity()) continue;
        rec->body->setGravity(ToBt(g));
        // Wakes the body; asleep, it would stay where it is despite the new gravity.
        rec->body->activate(true);
    }
}

void PhysicsWorld::SyncTransforms() {
    // Query mode updates poses without looking for hierarchy changes, which only a step does.
    impl_->Sync(detail::SyncMode::Query);
}

// ---------------------------------------------------------------------------------------------
// Static facade

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      RaycastHit& hit, std::uint32_t layerMask, QueryTriggers triggers) {
    return World().Raycast(origin, direction, maxDistance, hit, layerMask, triggers);
}

int Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                        RaycastHit* buffer, int capacity, std::uint32_t layerMask,
                        QueryTriggers triggers) {
    return World().RaycastAll(origin, direction, maxDistance, buffer, capacity, layerMask,
                              triggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                         float maxDistance, RaycastHit& hit, std::uint32_t layerMask,
                         QueryTriggers triggers) {
    return World().SphereCast(origin, radius, direction, maxDistance, hit, layerMask, triggers);
}

int Physics::OverlapSphere(const Vector3& center, float radius, Collider** buffer, int capacity,
                           std::uint32_t layerMask, QueryTriggers triggers) {
    return World().OverlapSphere(center, radius, buffer, capacity, layerMask, triggers);
}

bool Physics::CheckSphere(const Vector3& center, float radius, std::uint32_t layerMask,
                          QueryTriggers triggers) {
    // Room for one collider is enough, as only whether anything was found matters.
    Collider* first = nullptr;
    return World().OverlapSphere(center, radius, &first, 1, layerMask, triggers) > 0;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    World().IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    // Out-of-range layers are clamped to 0 on this path, so asking about layer 40 answers for
    // layer 0.
    return !World().LayersCollide(a, b);
}

Vector3 Physics::gravity() {
    return World().gravity();
}

void Physics::SetGravity(const Vector3& g) {
    World().SetGravity(g);
}

void Physics::SyncTransforms() {
    World().SyncTransforms();
}

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    if (!collider) return nullptr;
    // A hit on part of a rigid body gives the body's transform, so all its colliders lead to the
    // same object; without a body it is the collider's own.
    if (Rigidbody* rb = collider->attachedRigidbody()) return rb->transform();
    return collider->transform();
}

}  // namespace gw
