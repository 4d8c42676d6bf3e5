/*
 * Mirrors the engine's colliders, rigidbodies and character controllers into a Bullet world and
 * turns trigger overlaps into enter and exit calls on game components. The components point at
 * records owned here, and the records own the Bullet objects and shapes. A fixed step purges
 * destroyed components, pushes moved transforms into Bullet, simulates, writes dynamic poses back,
 * moves followers and then compares trigger contacts with the previous set. A collider is set up
 * in the order Resolve, BuildShape, Attach, and Detach has to come before its shape is replaced.
 * Enter and exit calls run game code that may change the world, so serial numbers rather than
 * pointers identify colliders across them.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "PhysicsInternal.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

namespace gw {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::ObjectTag;
using detail::PairKey;
using detail::PhysicsAccess;
using detail::SyncMode;

namespace {

constexpr float kFriction = 0.6f;

// A layer outside 0 to 31 falls back to 0, not to the nearest end: 40 gives 0, not 31.
int ClampLayer(int layer) {
    return layer >= 0 && layer < 32 ? layer : 0;
}

Vector3 Abs(const Vector3& v) {
    return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
}

// The limit is on the squared distance, so vectors up to about 1e-5 apart count as equal.
bool SameVector(const Vector3& a, const Vector3& b) {
    Vector3 d = a - b;
    return glm::dot(d, d) <= 1e-10f;
}

// The absolute value is needed because q and -q are the same rotation. The limit lets through
// turns of roughly a thousandth of a radian.
bool SameRotation(const Quaternion& a, const Quaternion& b) {
    return std::fabs(glm::dot(a, b)) >= 1.f - 1e-7f;
}

bool SameTransform(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return false;
    return std::fabs(a.getRotation().dot(b.getRotation())) >= 1.f - 1e-7f;
}

// Ancestors identify where a collider hangs; a change means its body may have changed.
std::size_t HierarchyKey(const Transform* t) {
    // The hash depends on the order of the ancestors and leaves out the transform itself, so a
    // root object gives 0. Moving an object between parents changes the key; moving it in space
    // does not.
    std::size_t key = 0;
    for (const Transform* p = t->parent(); p; p = p->parent())
        key = key * 1000003u ^ reinterpret_cast<std::uintptr_t>(p);
    return key;
}

// Bullet damps by (1 - d)^dt; this d gives the familiar 1 / (1 + drag * dt) per step.
float BulletDamping(float drag, float dt) {
    // With drag 1 and dt 0.02, perStep is 1 / 1.02 = 0.980 and its 50th power is 0.372, so d is
    // 0.628. Bullet then scales velocity by 0.372^0.02, which is 0.980 again.
    if (drag <= 0 || dt <= 0) return 0;
    float perStep = 1.f / (1.f + drag * dt);
    return std::clamp(1.f - std::pow(perStep, 1.f / dt), 0.f, 1.f);
}

/// A solid collider that moves with no body or controller: the world's walls, floors, doors.
bool IsStaticGeometry(const ObjectTag& t) {
    return !t.mover && !t.trigger && !t.dynamic;
}

// The smaller serial goes first, so a pair found from either side gives one key: (7, 3) and (3, 7)
// both become {3, 7}. Removing duplicates in UpdateTriggers depends on this.
PairKey MakeKey(std::uint32_t x, std::uint32_t y) {
    return x < y ? PairKey{x, y} : PairKey{y, x};
}

bool InScene(const Collider* c, const Scene* scene) {
    return scene && c->gameObject() && c->gameObject()->scene() == scene;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Filter

bool detail::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                 btBroadphaseProxy* p1) const {
    // Both objects must accept each other's group before the finer rules on their tags are looked
    // at.
    bool collides = (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                    (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
    if (!collides) return false;
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    auto* t0 = o0 ? static_cast<const ObjectTag*>(o0->getUserPointer()) : nullptr;
    auto* t1 = o1 ? static_cast<const ObjectTag*>(o1->getUserPointer()) : nullptr;
    // An object without a tag is judged by group and mask alone.
    if (!t0 || !t1) return true;
    // Parts that share a mover travel together, such as a controller and the colliders below it,
    // so they must not meet each other.
    if (t0->mover && t0->mover == t1->mover) return false;
    if (!t0->mover && !t1->mover && !t0->dynamic && !t1->dynamic) return false;
    // Only simulated bodies and triggers need pairs; controllers sweep on their own.
    if (!t0->dynamic && !t1->dynamic && !t0->trigger && !t1->trigger) return false;
    // A trigger meets only other triggers and what moves: walls and floors tell it nothing.
    if ((t0->trigger && IsStaticGeometry(*t1)) || (t1->trigger && IsStaticGeometry(*t0)))
        return false;
    // Layers are read from the tags, so a layer change takes effect on existing pairs only once
    // the object's broadphase proxy is refreshed, as Sync does.
    return impl_.LayersCollide(t0->layer, t1->layer);
}

// ---------------------------------------------------------------------------------------------
// World

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
    // Bullet fills the pair cache of a ghost object only when this callback is installed.
    // CollectTriggerPairs reads those caches, so without it no trigger would find anything.
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostCallback);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(detail::ToBt(gravity));
    // Bullet now updates bounds in a step for active objects only. Anything moved by hand while
    // inactive needs its own updateSingleAabb call, which is why the sync code makes one after
    // each move.
    world.setForceUpdateAllAabbs(false);
    // All bits set: at the start every layer collides with every other.
    layerMatrix.fill(0xFFFFFFFFu);
    queryObject.setCollisionShape(&querySphere);
}

PhysicsWorld::Impl::~Impl() {
    DetachAll();
}

// Empties the world without sending exits. Bullet objects leave the world before they are freed,
// and the back pointers in the components are cleared so that a component outliving this world
// does not point at a dead record.
void PhysicsWorld::Impl::DetachAll() {
    pairs.clear();
    for (auto& rec : colliders) {
        if (rec->object) world.removeCollisionObject(rec->object.get());
        rec->object.reset();
        PhysicsAccess::Record(*rec->collider) = nullptr;
    }
    for (auto& rec : bodies) {
        if (rec->inWorld) world.removeRigidBody(rec->body.get());
        rec->inWorld = false;
        PhysicsAccess::Record(*rec->rb) = nullptr;
    }
    // Bodies hold pointers to collider shapes: drop them first.
    bodies.clear();
    colliders.clear();
    bySerial.clear();
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnFixedStep(float fixedDeltaTime) {
    impl_->Step(fixedDeltaTime);
}

void PhysicsWorld::OnSceneUnloading(Scene& scene) {
    impl_->SceneUnloading(scene);
}

int PhysicsWorld::colliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}
int PhysicsWorld::bodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}
int PhysicsWorld::triggerPairCount() const {
    return static_cast<int>(impl_->pairs.size());
}
// Counts Bullet objects, which differs from the number of colliders: those merged into a body's
// compound share one object, and an empty mesh has none.
int PhysicsWorld::objectCount() const {
    return impl_->world.getNumCollisionObjects();
}

ColliderRecord* PhysicsWorld::Impl::Find(std::uint32_t serial) const {
    auto it = bySerial.find(serial);
    return it == bySerial.end() ? nullptr : it->second;
}

// Group and mask are the same for all objects added here; layers are left to PairFilter.
void PhysicsWorld::Impl::AddObject(btCollisionObject* obj) {
    world.addCollisionObject(obj, collisionGroup(), collisionMask());
}

// ---------------------------------------------------------------------------------------------
// Colliders

void PhysicsWorld::Impl::AddCollider(Collider& c) {
    // A collider that already has a record is left alone, so adding twice is harmless.
    if (PhysicsAccess::Record(c)) return;
    auto owned = std::make_unique<ColliderRecord>();
    ColliderRecord* rec = owned.get();
    rec->world = this;
    rec->collider = &c;
    rec->serial = nextSerial++;
    // When the counter wraps round to 0 it moves on to 1, so a wrap never hands out serial 0.
    if (nextSerial == 0) nextSerial = 1;
    rec->character = c.shape() == ColliderShape::Character;
    colliders.push_back(std::move(owned));
    bySerial[rec->serial] = rec;
    // The record must be visible on the component before AdoptSubtree runs, because Resolve
    // accepts a controller as a mover only if it has a record.
    PhysicsAccess::Record(c) = rec;
    // Resolve settles trigger, layer and mover, BuildShape makes the shape, and Attach needs both
    // to choose the kind of Bullet object.
    Resolve(*rec);
    BuildShape(*rec);
    Attach(*rec);
    // Colliders below a controller move with it from now on.
    if (rec->character) AdoptSubtree(c.gameObject());
    // Makes the next query sync even if one has already done so in this frame.
    dirty = true;
}

// Unregisters a collider and ends its trigger pairs. With quiet set, the pairs vanish without any
// exit call; otherwise exits go out, except to sides that belong to silentScene. The record is
// freed at the end, so the caller must not use it afterwards.
void PhysicsWorld::Impl::RemoveCollider(ColliderRecord* rec, const Scene* silentScene, bool quiet) {
    if (!rec || rec->removing) return;
    // Set before anything else, since an exit handler may ask to remove the same collider again;
    // the second call returns at once.
    rec->removing = true;
    Collider* c = rec->collider;
    PhysicsAccess::Record(*c) = nullptr;
    Detach(*rec);
    // Followers look for a new mover only after this controller's record pointer is cleared,
    // otherwise they would find it again.
    if (rec->character) ReresolveMovedBy(c);
    // Exits may run game code that changes the world; the record stays findable meanwhile so
    // the other side of each pair still gets its exit.
    if (quiet)
        pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                                   [&](const detail::TriggerPair& p) {
                                       return p.key.a == rec->serial || p.key.b == rec->serial;
                                   }),
                    pairs.end());
    else
        DropPairsOf(*rec, silentScene);
    bySerial.erase(rec->serial);
    // Looked up only now, because exit handlers may have added or removed colliders and shifted
    // the positions in the list.
    auto it =
        std::find_if(colliders.begin(), colliders.end(),
                     [rec](const std::unique_ptr<ColliderRecord>& r) { return r.get() == rec; });
    if (it != colliders.end()) colliders.erase(it);
}

// Rebuilds the collider from its component. Detach comes first because a Bullet object or a body's
// compound still points at the old shape, which BuildShape frees.
void PhysicsWorld::Impl::ColliderChanged(ColliderRecord& rec) {
    if (rec.removing) return;
    Detach(rec);
    Resolve(rec);
    BuildShape(rec);
    Attach(rec);
    dirty = true;
}

// Finds what moves this collider by walking up from its own object. The nearest object with a
// registered body or controller wins, and on one object a body beats a controller. A collider
// below a controller that is itself below a body therefore follows the controller and gets no
// rigidbody. A character collider is its own mover and never a trigger.
void PhysicsWorld::Impl::Resolve(ColliderRecord& rec) {
    Collider* c = rec.collider;
    rec.trigger = !rec.character && c->isTrigger();
    rec.layer = ClampLayer(c->gameObject()->layer);
    rec.hierarchyKey = HierarchyKey(c->transform());
    const Component* mover = nullptr;
    Rigidbody* body = nullptr;
    if (rec.character) {
        mover = c;
    } else {
        for (Transform* t = c->transform(); t && !mover; t = t->parent()) {
            const auto& comps = t->gameObject()->components();
            for (const auto& comp : comps) {
                auto* r = dynamic_cast<Rigidbody*>(comp.get());
                if (r && !r->IsDestroyed() && PhysicsAccess::Record(*r)) {
                    body = r;
                    mover = r;
                    break;
                }
            }
            if (mover) break;
            for (const auto& comp : comps) {
                auto* cc = dynamic_cast<CharacterController*>(comp.get());
                if (cc && cc != c && !cc->IsDestroyed() && PhysicsAccess::Record(*cc)) {
                    mover = cc;
                    break;
                }
            }
        }
    }
    rec.mover = mover;
    rec.rigidbody = Ref<Rigidbody>(body);
}

// Creates the Bullet shape with the world scale baked in, so the pose carries only position and
// rotation. No Bullet object may still use the old shape when this is called.
void PhysicsWorld::Impl::BuildShape(ColliderRecord& rec) {
    using namespace detail;
    Collider* c = rec.collider;
    // Mirrored objects have negative scale; Bullet shapes need positive extents.
    Vector3 s = Abs(c->transform()->lossyScale());
    rec.scale = s;
    // The shape goes before the mesh data because a triangle mesh shape points into it.
    rec.shape.reset();
    rec.mesh.reset();
    switch (c->shape()) {
        case ColliderShape::Box: {
            auto* box = static_cast<BoxCollider*>(c);
            // Flat boxes keep a minimal thickness: size (1, 1, 1) with scale (2, 1, 0) gives half
            // extents (1, 0.5, 0.001).
            Vector3 half = glm::max(Abs(box->size() * s) * 0.5f, Vector3(1e-3f));
            auto shape = std::make_unique<btBoxShape>(ToBt(half));
            float smallest = std::min({half.x, half.y, half.z});
            // Bullet keeps a box's margin inside its half extents, so a thin box needs a smaller
            // one. A smallest half extent of 0.05 gives 0.01; from 0.2 upwards the margin stays at
            // 0.04.
            shape->setMargin(std::min(0.04f, 0.2f * smallest));
            rec.shape = std::move(shape);
            break;
        }
        case ColliderShape::Sphere: {
            auto* sphere = static_cast<SphereCollider*>(c);
            // A sphere cannot be stretched, so the largest scale axis sets the radius.
            float r = std::max(sphere->radius() * std::max({s.x, s.y, s.z}), 1e-3f);
            rec.shape = std::make_unique<btSphereShape>(r);
            break;
        }
        case ColliderShape::Capsule: {
            auto* cap = static_cast<CapsuleCollider*>(c);
            int axis = std::clamp(cap->direction(), 0, 2);
            float along = s[axis];
            // The radius follows the larger of the two axes across the capsule; for axis 2 these
            // are x and y.
            float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            float r = std::max(cap->radius() * across, 1e-3f);
            // Bullet's capsule height covers only the cylinder between the caps. Height 2 with
            // radius 0.5 leaves 1, and a height below twice the radius leaves 0, which is a plain
            // sphere.
            float cylinder = std::max(cap->height() * along - 2.f * r, 0.f);
            if (axis == 0)
                rec.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (axis == 2)
                rec.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            else
                rec.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            break;
        }
        case ColliderShape::Character: {
            auto* cc = static_cast<CharacterController*>(c);
            // A character capsule stands along y, so only x and z affect its radius.
            float r = std::max(cc->radius() * std::max(s.x, s.z), 1e-3f);
            float cylinder = std::max(cc->height() * s.y - 2.f * r, 0.f);
            rec.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            break;
        }
        case ColliderShape::Mesh: {
            auto* mc = static_cast<MeshCollider*>(c);
            // Leaves the shape null; Attach then puts nothing into the world.
            if (mc->triangleCount() == 0) break;
            auto mesh = std::make_unique<MeshData>();
            // Vertices are flattened to three floats each, which is the stride given to Bullet
            // below. Bullet keeps pointers into these arrays and copies nothing, so the record has
            // to hold them for as long as the shape lives.
            mesh->vertices.reserve(mc->vertices().size() * 3);
            for (const Vector3& v : mc->vertices()) {
                Vector3 w = v * s;  // scale baked in; the object pose places it
                mesh->vertices.insert(mesh->vertices.end(), {w.x, w.y, w.z});
            }
            std::size_t count = static_cast<std::size_t>(mc->triangleCount()) * 3;
            mesh->indices.assign(mc->indices().begin(), mc->indices().begin() + count);
            btIndexedMesh part;
            part.m_numTriangles = mc->triangleCount();
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
            part.m_triangleIndexStride = 3 * sizeof(int);
            part.m_numVertices = static_cast<int>(mc->vertices().size());
            part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices.data());
            part.m_vertexStride = 3 * sizeof(float);
            part.m_indexType = PHY_INTEGER;
            part.m_vertexType = PHY_FLOAT;
            mesh->array = std::make_unique<btTriangleIndexVertexArray>();
            mesh->array->addIndexedMesh(part, PHY_INTEGER);
            rec.shape = std::make_unique<btBvhTriangleMeshShape>(mesh->array.get(), true);
            rec.mesh = std::move(mesh);
            break;
        }
    }
    // A body's compound puts several colliders under one Bullet object, so the shape itself leads
    // back to its record.
    if (rec.shape) rec.shape->setUserPointer(&rec);
}

btTransform PhysicsWorld::Impl::ColliderWorld(const ColliderRecord& rec) const {
    const Collider* c = rec.collider;
    const Transform* t = c->transform();
    // Characters ignore the object's rotation: turning or tilting the object leaves the capsule
    // upright.
    if (rec.character)
        return btTransform(btQuaternion::getIdentity(),
                           detail::ToBt(t->TransformPoint(c->center())));
    // Mesh vertices are already relative to the object's origin, so a mesh has no centre to add.
    Vector3 p = c->shape() == ColliderShape::Mesh ? t->position() : t->TransformPoint(c->center());
    return detail::MakeBt(p, t->rotation());
}

void PhysicsWorld::Impl::Attach(ColliderRecord& rec) {
    // Puts the collider into the world in one of three ways: not at all without a shape, as a
    // child of its body's compound, or as a Bullet object of its own. Body and tag are reset first
    // so nothing from an earlier attachment remains.
    rec.body = nullptr;
    rec.tag = ObjectTag{};
    rec.tag.collider = &rec;
    rec.tag.mover = rec.mover;
    rec.tag.layer = rec.layer;
    rec.tag.trigger = rec.trigger;
    if (!rec.shape) return;  // an empty mesh has nothing to collide with

    Rigidbody* rb = rec.rigidbody.Get();
    BodyRecord* body = rb ? PhysicsAccess::Record(*rb) : nullptr;
    // Triggers and meshes stay out of the compound even below a body. A trigger must report
    // overlaps without pushing, and Bullet's triangle mesh shape is not made for moving dynamic
    // bodies. They get their own object, which Step moves after the body.
    if (body && !rec.trigger && !rec.character && rec.collider->shape() != ColliderShape::Mesh) {
        rec.body = body;
        body->children.push_back(&rec);
        // A new child changes the centre of mass and inertia, so the whole body is rebuilt.
        BuildBody(*body);
        return;
    }

    btCollisionObject* obj = nullptr;
    if (rec.trigger) {
        // The ghost object collects its own overlap list, and the no-response flag keeps it from
        // pushing what it touches.
        auto* ghost = new btPairCachingGhostObject();
        ghost->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
        obj = ghost;
    } else {
        obj = new btCollisionObject();
        if (rec.character)
            obj->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                   btCollisionObject::CF_CHARACTER_OBJECT);
        else if (rec.mover || rec.promoted)
            obj->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        else
            obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    }
    rec.object.reset(obj);
    btTransform pose = ColliderWorld(rec);
    // Remembering the pose just applied keeps the next sync from taking it for a move.
    rec.position = detail::FromBt(pose.getOrigin());
    rec.rotation = detail::FromBt(pose.getRotation());
    obj->setCollisionShape(rec.shape.get());
    obj->setWorldTransform(pose);
    obj->setInterpolationWorldTransform(pose);
    obj->setFriction(kFriction);
    obj->setRestitution(0);
    obj->setUserPointer(&rec.tag);
    bool fixed = !rec.trigger && !rec.character && !rec.mover && !rec.promoted;
    // Sleeping objects are skipped when Bullet refreshes bounds, which spares fixed geometry that
    // cost. Whatever may be moved stays active for good.
    obj->forceActivationState(fixed ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    AddObject(obj);
}

// Undoes either kind of attachment. The body is rebuilt without this shape while the shape still
// exists, so callers must replace or free it only afterwards.
void PhysicsWorld::Impl::Detach(ColliderRecord& rec) {
    if (BodyRecord* body = rec.body) {
        rec.body = nullptr;
        auto& kids = body->children;
        kids.erase(std::remove(kids.begin(), kids.end(), &rec), kids.end());
        BuildBody(*body);
    }
    if (rec.object) {
        world.removeCollisionObject(rec.object.get());
        rec.object.reset();
    }
}

// Called when a body or controller has just been registered, so that colliders on and below its
// object can switch to it. Those whose mover and body stay the same are not touched.
void PhysicsWorld::Impl::AdoptSubtree(GameObject* root) {
    std::vector<Collider*> list;
    root->GetComponentsInChildren(list, true);
    for (Collider* c : list) {
        ColliderRecord* rec = PhysicsAccess::Record(*c);
        if (!rec || rec->removing || rec->character) continue;
        const Component* oldMover = rec->mover;
        Rigidbody* oldBody = rec->rigidbody.Get();
        Resolve(*rec);
        if (rec->mover != oldMover || rec->rigidbody.Get() != oldBody) {
            // Detach works from the recorded attachment, not from the mover Resolve has just
            // changed, so it still leaves the old body properly. The shape is reused.
            Detach(*rec);
            Attach(*rec);
        }
    }
}

// Finds new movers for the colliders that followed this one. The mover's record pointer must
// already be cleared, or Resolve would choose it again.
void PhysicsWorld::Impl::ReresolveMovedBy(const Component* mover) {
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        ColliderRecord& rec = *colliders[i];
        if (rec.removing || rec.mover != mover || rec.collider == mover) continue;
        Detach(rec);
        Resolve(rec);
        Attach(rec);
    }
}

// ---------------------------------------------------------------------------------------------
// Bodies

btTransform PhysicsWorld::Impl::BodyCom(const BodyRecord& rec) const {
    // Bullet places a body by its centre of mass, not by the object's origin. With position (1, 0,
    // 0), offset (0, 1, 0) and a quarter turn about z, the offset becomes (-1, 0, 0) and the
    // centre lies at the origin. WriteBack does the reverse.
    Vector3 com = rec.position + rec.rotation * rec.comOffset;
    return detail::MakeBt(com, rec.rotation);
}

void PhysicsWorld::Impl::AddBody(Rigidbody& rb) {
    if (PhysicsAccess::Record(rb)) return;
    auto owned = std::make_unique<BodyRecord>();
    BodyRecord* rec = owned.get();
    rec->world = this;
    rec->rb = &rb;
    rec->compound = std::make_unique<btCompoundShape>(false, 0);
    // There is no motion state: Sync and WriteBack carry poses between the transform and Bullet
    // instead.
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, rec->compound.get());
    rec->body = std::make_unique<btRigidBody>(info);
    rec->tag.body = rec;
    rec->tag.mover = &rb;
    rec->body->setUserPointer(&rec->tag);
    bodies.push_back(std::move(owned));
    // Has to be set before AdoptSubtree, since Resolve skips bodies without a record. BuildBody
    // first adds an empty body; each solid, non-mesh collider that joins then rebuilds it.
    PhysicsAccess::Record(rb) = rec;
    BuildBody(*rec);
    AdoptSubtree(rb.gameObject());
    // Colliders that already moved with a controller up the hierarchy may now belong here.
    if (!rb.isKinematic()) {
        // Velocities waiting on the component are applied once the colliders are in place.
        // RemoveBody zeroes them, and a kinematic body does not take them.
        rec->body->setLinearVelocity(detail::ToBt(PhysicsAccess::PendingVelocity(rb)));
        rec->body->setAngularVelocity(detail::ToBt(PhysicsAccess::PendingAngularVelocity(rb)));
    }
    dirty = true;
}

void PhysicsWorld::Impl::RemoveBody(BodyRecord* rec) {
    if (!rec) return;
    Rigidbody& rb = *rec->rb;
    // Cleared before ReresolveMovedBy so the colliders look past this body to another mover, or
    // become static.
    PhysicsAccess::Record(rb) = nullptr;
    PhysicsAccess::PendingVelocity(rb) = Vector3(0);
    PhysicsAccess::PendingAngularVelocity(rb) = Vector3(0);
    if (rec->inWorld) world.removeRigidBody(rec->body.get());
    rec->inWorld = false;
    // The links are cut directly because Detach would otherwise rebuild a body that is about to be
    // freed, once per child.
    for (ColliderRecord* child : rec->children) child->body = nullptr;
    rec->children.clear();
    ReresolveMovedBy(&rb);
    auto it = std::find_if(bodies.begin(), bodies.end(),
                           [rec](const std::unique_ptr<BodyRecord>& b) { return b.get() == rec; });
    if (it != bodies.end()) bodies.erase(it);
}

// Copies mass, gravity, damping and the kinematic state from the component to Bullet. Shapes are
// not touched, but the inertia is computed from the compound, so its children must be in place
// first.
void PhysicsWorld::Impl::ApplyMass(BodyRecord& rec) {
    Rigidbody& rb = *rec.rb;
    btRigidBody* body = rec.body.get();
    int flags = body->getCollisionFlags();
    if (rb.isKinematic()) {
        body->setMassProps(0, btVector3(0, 0, 0));
        // Mass 0 marks a body static; a kinematic one must stay movable.
        flags =
            (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        // A dynamic body needs a mass above zero, because Bullet treats zero as immovable.
        float mass = std::max(rb.mass(), 1e-4f);
        btVector3 inertia(0, 0, 0);
        // Without shapes there are no extents to derive inertia from, and zero inertia would stop
        // the body from turning. A tenth of the mass per axis stands in: mass 10 gives 1.
        if (rec.compound->getNumChildShapes() > 0)
            rec.compound->calculateLocalInertia(mass, inertia);
        else
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
        body->setMassProps(mass, inertia);
        flags &= ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    body->setCollisionFlags(flags);
    body->updateInertiaTensor();
    if (rb.useGravity() && !rb.isKinematic()) {
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(detail::ToBt(gravity));
    } else {
        // Bullet hands its world gravity to a dynamic body added without this flag, so setting
        // zero gravity alone would be undone when BuildBody adds the body again.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
    body->setDamping(BulletDamping(rb.drag(), fixedDeltaTime),
                     BulletDamping(rb.angularDrag(), fixedDeltaTime));
    body->setAngularFactor(rb.freezeRotation() ? 0.f : 1.f);
    // PairFilter reads this flag, so it has to be right before the body is added to the world.
    rec.tag.dynamic = !rb.isKinematic();
}

void PhysicsWorld::Impl::BuildBody(BodyRecord& rec) {
    using namespace detail;
    Rigidbody& rb = *rec.rb;
    btRigidBody* body = rec.body.get();
    // The body leaves the world while its shape, flags and layer change; adding it again makes
    // Bullet create fresh bounds and pairs.
    if (rec.inWorld) world.removeRigidBody(body);
    rec.inWorld = false;
    while (rec.compound->getNumChildShapes() > 0)
        rec.compound->removeChildShapeByIndex(rec.compound->getNumChildShapes() - 1);

    Transform* t = rb.transform();
    rec.position = t->position();
    rec.rotation = t->rotation();
    rec.synced = false;
    // Built from position and rotation only; scale is already in the shapes.
    btTransform toLocal = MakeBt(rec.position, rec.rotation).inverse();
    Vector3 com(0);
    float total = 0;
    // The first pass finds the centre of mass, weighting each child by the volume of its bounding
    // box. A box of volume 1 at x = 0 and one of volume 2 at x = 3 give (0 + 6) / 3 = 2.
    for (ColliderRecord* child : rec.children) {
        child->childLocal = toLocal * ColliderWorld(*child);
        btVector3 lo, hi;
        child->shape->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 e = hi - lo;
        float volume = std::max(e.x() * e.y() * e.z(), 1e-6f);
        com += FromBt(child->childLocal.getOrigin()) * volume;
        total += volume;
    }
    rec.comOffset = total > 0 ? com / total : Vector3(0);
    // The second pass shifts the children so that the centre of mass becomes the compound's
    // origin, as Bullet expects. In the example above they end up at x = -2 and x = 1.
    for (ColliderRecord* child : rec.children) {
        btTransform local = child->childLocal;
        local.setOrigin(local.getOrigin() - ToBt(rec.comOffset));
        rec.compound->addChildShape(local, child->shape.get());
    }
    body->setCollisionShape(rec.compound.get());
    ApplyMass(rec);
    body->setCenterOfMassTransform(BodyCom(rec));
    body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    body->setFriction(kFriction);
    body->setRestitution(0);
    body->setSleepingThresholds(0.1f, 0.1f);
    if (rec.compound->getNumChildShapes() > 0) {
        btVector3 lo, hi;
        rec.compound->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 e = (hi - lo) * 0.5f;
        // With a smallest half extent of 0.5, the sweep starts once a step moves the body further
        // than 0.5, and its sphere has radius 0.4.
        float smallest = std::min({e.x(), e.y(), e.z()});
        // Fast small bodies sweep a sphere so they do not tunnel through thin walls.
        body->setCcdMotionThreshold(smallest);
        body->setCcdSweptSphereRadius(smallest * 0.8f);
    }
    // The tag gets its layer before the body is added, because adding it already runs the pair
    // filter.
    rec.layer = ClampLayer(rb.gameObject()->layer);
    rec.tag.layer = rec.layer;
    world.addRigidBody(body, collisionGroup(), collisionMask());
    rec.inWorld = true;
    // A kinematic body must never fall asleep, since its transform may move at any time.
    if (rb.isKinematic())
        body->forceActivationState(DISABLE_DEACTIVATION);
    else
        body->activate(true);
}

// Leaves the body in the world, unlike BuildBody. It is woken because a sleeping body would not
// respond to new gravity or mass.
void PhysicsWorld::Impl::BodySettingsChanged(BodyRecord& rec) {
    ApplyMass(rec);
    rec.body->activate(true);
}

void PhysicsWorld::Impl::SetKinematic(BodyRecord& rec, bool kinematic) {
    (void)kinematic;  // read from the component by BuildBody
    // The component must already hold the new state. A full rebuild takes the body out of the
    // world and back, so flags and pairs match it.
    BuildBody(rec);
    btRigidBody* body = rec.body.get();
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->clearForces();
    // While kinematic, the body was marked never to sleep, and a plain activate does not lift that
    // mark. Forcing the state lets it sleep again.
    if (!rec.rb->isKinematic()) {
        body->forceActivationState(ACTIVE_TAG);
        body->setDeactivationTime(0);
    }
}

// ---------------------------------------------------------------------------------------------
// Stepping

void PhysicsWorld::Impl::Step(float dt) {
    if (std::fabs(dt - fixedDeltaTime) > 1e-6f) {
        fixedDeltaTime = dt;
        for (auto& b : bodies) ApplyMass(*b);  // damping depends on the step
    }
    // Destroyed components go first so that the sync and the simulation no longer see them.
    PurgeDestroyed();
    Sync(SyncMode::Step);
    // With zero substeps Bullet advances once by exactly dt and keeps no leftover time.
    world.stepSimulation(dt, 0, dt);
    // Followers take their pose from the transforms, so the simulated poses have to be written
    // there before the loop below.
    WriteBack();
    // Triggers judge the poses this step produced: bring followers along, refresh the pairs.
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        // Triggers and meshes with a body are the ones that pass this test; solid children of the
        // compound have no object of their own.
        ColliderRecord& rec = *colliders[i];
        if (rec.object && !rec.character && rec.rigidbody.Get()) SyncColliderPose(rec);
    }
    world.updateAabbs();
    world.computeOverlappingPairs();
    // Transforms and Bullet agree at this point, so queries in this frame need no further sync
    // unless something marks the world dirty.
    if (Engine::HasCurrent()) lastQuerySyncFrame = Time::frameCount();
    UpdateTriggers();
}

void PhysicsWorld::Impl::PurgeDestroyed() {
    // Destroy() takes effect for handles at once; so does leaving the world (and its exits).
    doomed.clear();
    // Serials are collected first because removing a collider can run exit handlers that change
    // the list. Each one is looked up again before use.
    for (auto& rec : colliders)
        if (!rec->removing && rec->collider->IsDestroyed()) doomed.push_back(rec->serial);
    for (std::uint32_t serial : doomed)
        if (ColliderRecord* rec = Find(serial)) RemoveCollider(rec);
    // RemoveBody erases the current slot, so the index advances only when nothing was removed.
    for (std::size_t i = 0; i < bodies.size();) {
        if (bodies[i]->rb->IsDestroyed())
            RemoveBody(bodies[i].get());
        else
            ++i;
    }
}

// Moves a collider's own Bullet object to match its transform and reports whether it moved; the
// object must exist. The comparison is with the last pose applied, not the last one seen, so slow
// drift adds up until it passes the tolerance.
bool PhysicsWorld::Impl::SyncColliderPose(ColliderRecord& rec) {
    btTransform pose = ColliderWorld(rec);
    Vector3 p = detail::FromBt(pose.getOrigin());
    Quaternion q = detail::FromBt(pose.getRotation());
    if (SameVector(p, rec.position) && SameRotation(q, rec.rotation)) return false;
    rec.position = p;
    rec.rotation = q;
    rec.object->setWorldTransform(pose);
    world.updateSingleAabb(rec.object.get());
    return true;
}

void PhysicsWorld::Impl::Sync(SyncMode mode) {
    // What has not moved since the last step's sync is as the Bullet side has it. Only a step
    // takes the count: it also notices re-parenting, which a query's sync leaves to it.
    const std::uint64_t moves = MoveCount();
    const bool step = mode == SyncMode::Step;
    // Bodies come before colliders, because a child's place in the compound is worked out from its
    // body's updated pose.
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        BodyRecord& rec = *bodies[i];
        Rigidbody& rb = *rec.rb;
        if (rb.IsDestroyed() || !rec.inWorld) continue;
        btRigidBody* body = rec.body.get();
        int layer = ClampLayer(rb.gameObject()->layer);
        if (layer != rec.layer) {
            rec.layer = layer;
            rec.tag.layer = layer;
            // The pair filter ran with the old layer; refreshing the proxy makes it judge the
            // body's pairs again.
            world.refreshBroadphaseProxy(body);
        }
        Transform* t = rb.transform();
        if (rec.synced && t->lastMoved() <= rec.syncedAt) continue;
        if (step) {
            rec.synced = true;
            rec.syncedAt = moves;
        }
        Vector3 p = t->position();
        Quaternion q = t->rotation();
        // WriteBack stores the pose it gave the transform, so motion from the simulation ends here
        // and is not mistaken for a teleport.
        if (SameVector(p, rec.position) && SameRotation(q, rec.rotation)) continue;
        rec.position = p;
        rec.rotation = q;
        if (rb.isKinematic()) {
            // Bullet derives the kinematic velocity from the previous pose.
            body->setWorldTransform(BodyCom(rec));
        } else {
            body->setCenterOfMassTransform(BodyCom(rec));  // moved by hand: a teleport
            body->activate(true);
        }
        world.updateSingleAabb(body);
    }

    for (std::size_t i = 0; i < colliders.size(); ++i) {
        ColliderRecord& rec = *colliders[i];
        Collider* c = rec.collider;
        if (rec.removing || c->IsDestroyed()) continue;
        Transform* t = c->transform();
        int layer = ClampLayer(c->gameObject()->layer);
        if (layer != rec.layer) {
            rec.layer = layer;
            rec.tag.layer = layer;
            if (rec.object) world.refreshBroadphaseProxy(rec.object.get());
        }
        if (rec.synced && t->lastMoved() <= rec.syncedAt) continue;
        if (step) {
            rec.synced = true;
            rec.syncedAt = moves;
        }
        // A mover on the collider's own object stays the nearest one whatever the parents are, so
        // re-parenting cannot change it.
        bool moverOnSelf =
            rec.mover && static_cast<const Component*>(rec.mover)->gameObject() == c->gameObject();
        if (mode == SyncMode::Step && !moverOnSelf && HierarchyKey(t) != rec.hierarchyKey) {
            // Re-parented: it may belong to another body or controller now.
            Detach(rec);
            Resolve(rec);
            Attach(rec);
            continue;
        }
        // Scale is baked into the shape, so a new scale needs a new shape.
        if (!SameVector(Abs(t->lossyScale()), rec.scale)) {
            ColliderChanged(rec);
            continue;
        }
        if (BodyRecord* body = rec.body) {
            // A collider on the body's own object moves along with it, so its place in the
            // compound stays the same.
            if (c->gameObject() == body->rb->gameObject()) continue;
            // A collider on a child object: keep its place in the compound.
            btTransform toLocal = detail::MakeBt(body->position, body->rotation).inverse();
            btTransform local = toLocal * ColliderWorld(rec);
            if (SameTransform(local, rec.childLocal)) continue;
            rec.childLocal = local;
            // The child is found by its shape pointer, since Bullet may reorder children when one
            // is removed.
            int index = -1;
            for (int k = 0; k < body->compound->getNumChildShapes(); ++k)
                if (body->compound->getChildShape(k) == rec.shape.get()) index = k;
            if (index < 0) continue;
            // childLocal is measured from the body's object, the compound from the centre of mass,
            // hence the shift. That centre stays where BuildBody put it.
            btTransform shifted = local;
            shifted.setOrigin(shifted.getOrigin() - detail::ToBt(body->comOffset));
            body->compound->updateChildTransform(index, shifted, true);
            // Bullet's own revision number does not count a moved child. This counter lets
            // JudgeTriggerPair notice it and drop the old contact points.
            ++body->tag.childMoves;
            continue;
        }
        if (!rec.object) continue;
        bool moved = SyncColliderPose(rec);
        // The first sync after a collider is added does not count as motion: an object created and
        // then put in its place stays static. A move after that turns it kinematic, and Attach
        // keeps it so from then on.
        if (moved && rec.settled && !rec.trigger && !rec.character && !rec.mover && !rec.promoted) {
            // Static geometry that moves (a door) wakes what rests on it, like a kinematic body.
            rec.promoted = true;
            rec.object->setCollisionFlags(
                (rec.object->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                btCollisionObject::CF_KINEMATIC_OBJECT);
            rec.object->forceActivationState(DISABLE_DEACTIVATION);
        }
        rec.settled = true;
    }
    dirty = false;
}

void PhysicsWorld::Impl::SyncForQuery() {
    // Queries sync at most once per frame unless the world is dirty. A transform moved after that
    // sync is not seen by later queries in the same frame. Without a running engine the frame
    // counts as 0.
    std::uint64_t frame = Engine::HasCurrent() ? Time::frameCount() : 0;
    if (!dirty && frame == lastQuerySyncFrame) return;
    lastQuerySyncFrame = frame;
    Sync(SyncMode::Query);
}

void PhysicsWorld::Impl::WriteBack() {
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        BodyRecord& rec = *bodies[i];
        Rigidbody& rb = *rec.rb;
        if (!rec.inWorld || rb.isKinematic() || rb.IsDestroyed()) continue;
        const btRigidBody* body = rec.body.get();
        // A sleeping body has not moved, so its transform is left alone.
        if (!body->isActive()) continue;
        const btTransform& com = body->getCenterOfMassTransform();
        Quaternion q = glm::normalize(detail::FromBt(com.getRotation()));
        // Reverses BodyCom: a centre at the origin, offset (0, 1, 0) and a quarter turn about z
        // give back position (1, 0, 0).
        Vector3 p = detail::FromBt(com.getOrigin()) - q * rec.comOffset;
        Transform* t = rb.transform();
        t->SetPositionAndRotation(p, q);
        // Below a parent the pose passes through local space and may come back slightly rounded.
        // Storing what the transform reports keeps Sync from seeing that rounding as a move by
        // hand. For a root, local and world are the same.
        if (t->parent()) {
            rec.position = t->position();
            rec.rotation = t->rotation();
        } else {
            rec.position = t->localPosition();
            rec.rotation = t->localRotation();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Triggers

bool PhysicsWorld::Impl::PairEligible(const ColliderRecord& a, const ColliderRecord& b) const {
    // Repeats the filter's trigger rules per collider, since one body can bring several. A zone in
    // the level meets a walking controller, but a trigger carried by a body does not meet a wall,
    // and two triggers need at least one mover between them.
    if (!a.trigger && !b.trigger) return false;
    if (!a.mover && !b.mover) return false;
    if (a.mover && a.mover == b.mover) return false;
    if ((a.trigger && !b.trigger && !b.mover) || (b.trigger && !a.trigger && !a.mover))
        return false;
    if (a.collider->IsDestroyed() || b.collider->IsDestroyed()) return false;
    return LayersCollide(a.layer, b.layer);
}

void PhysicsWorld::Impl::CollectTriggerPairs(ColliderRecord& trigger) {
    // The cast holds because Attach creates a ghost for every trigger, and the caller passes only
    // triggers that have an object.
    auto* ghost = static_cast<btPairCachingGhostObject*>(trigger.object.get());
    btHashedOverlappingPairCache* cache = ghost->getOverlappingPairCache();
    // The pair list is only AABB overlap; the narrow phase says whether they really touch.
    btBroadphasePairArray& list = cache->getOverlappingPairArray();
    dispatcher.triggerPass = true;
    // The first loop brings the contacts of all pairs up to date; the second only reads them.
    for (int i = 0; i < list.size(); ++i) JudgeTriggerPair(list[i], ghost);
    dispatcher.triggerPass = false;
    for (int i = 0; i < list.size(); ++i) {
        btBroadphasePair& pair = list[i];
        if (!pair.m_algorithm) continue;
        manifolds.resize(0);
        pair.m_algorithm->getAllContactManifolds(manifolds);
        for (int m = 0; m < manifolds.size(); ++m) {
            btPersistentManifold* manifold = manifolds[m];
            // Bullet may list the ghost first or second, and the contact index must be taken from
            // the other side.
            bool ghostFirst = manifold->getBody0() == ghost;
            const btCollisionObject* other =
                ghostFirst ? manifold->getBody1() : manifold->getBody0();
            for (int k = 0; k < manifold->getNumContacts(); ++k) {
                const btManifoldPoint& pt = manifold->getContactPoint(k);
                // Bullet also keeps points that are close but still apart; a positive distance is
                // a gap, not a touch.
                if (pt.getDistance() > 0) continue;
                ColliderRecord* o = ResolveHit(other, ghostFirst ? pt.m_index1 : pt.m_index0);
                if (!o || o == &trigger || o->removing || !PairEligible(trigger, *o)) continue;
                // Two triggers can report each other, and one collider can touch through several
                // manifolds. UpdateTriggers removes the duplicates.
                found.push_back(MakeKey(trigger.serial, o->serial));
                break;  // one touching point is enough for this manifold
            }
        }
    }
}

namespace {

void Capture(const btCollisionObject* o, const btCollisionShape*& shape, std::uint64_t& revision,
             btTransform& pose) {
    // Takes down what decides a contact: shape, pose and, for compounds, a revision. The upper
    // half of the revision is Bullet's count of children added or removed, the lower half the
    // count of children moved, so 5 and 2 give 5 << 32 | 2.
    shape = o->getCollisionShape();
    revision = 0;
    if (shape && shape->isCompound()) {
        const auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
        revision = static_cast<std::uint64_t>(static_cast<std::uint32_t>(
                       static_cast<const btCompoundShape*>(shape)->getUpdateRevision()))
                       << 32 |
                   (tag ? tag->childMoves : 0u);
    }
    pose = o->getWorldTransform();
}

// Bit for bit, padding included: a pose written again with the same values (or a spare lane
// that differs) only costs one more narrow phase.
bool SamePose(const btTransform& a, const btTransform& b) {
    return std::memcmp(&a, &b, sizeof(btTransform)) == 0;
}

}  // namespace

// Runs the narrow phase for a pair only if something changed since the last pass. Otherwise the
// contacts still held by its algorithm remain valid and CollectTriggerPairs reads them again.
void PhysicsWorld::Impl::JudgeTriggerPair(btBroadphasePair& pair, const btCollisionObject* ghost) {
    const btBroadphaseProxy* self = pair.m_pProxy0;
    const btBroadphaseProxy* other = pair.m_pProxy1;
    // The ghost is put first, so the key and the captured arrays keep the same sides whichever way
    // Bullet orders the pair.
    if (self->m_clientObject != ghost) std::swap(self, other);
    detail::TriggerPairMemo now;
    now.key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(self->m_uniqueId)) << 32 |
              static_cast<std::uint32_t>(other->m_uniqueId);
    const btCollisionObject* a = static_cast<const btCollisionObject*>(self->m_clientObject);
    const btCollisionObject* b = static_cast<const btCollisionObject*>(other->m_clientObject);
    Capture(a, now.shapes[0], now.revisions[0], now.poses[0]);
    Capture(b, now.shapes[1], now.revisions[1], now.poses[1]);

    // The pass meets the pairs in the same order step after step while nothing joins or
    // leaves: the memo is nearly always the next one.
    const detail::TriggerPairMemo* last = nullptr;
    if (pairMemoCursor < pairMemos.size() && pairMemos[pairMemoCursor].key == now.key) {
        last = &pairMemos[pairMemoCursor++];
    } else {
        // After a pair has joined or left, the memo is searched for, and the cursor resumes behind
        // it so the next pairs match directly again.
        for (std::size_t i = 0; i < pairMemos.size(); ++i)
            if (pairMemos[i].key == now.key) {
                last = &pairMemos[i];
                pairMemoCursor = i + 1;
                break;
            }
    }
    // A pair that ended and began again may have a new algorithm without contacts, so the
    // algorithm must match as well as shapes, revisions and poses.
    const bool unchanged =
        last && pair.m_algorithm && last->algorithm == pair.m_algorithm &&
        last->shapes[0] == now.shapes[0] && last->shapes[1] == now.shapes[1] &&
        last->revisions[0] == now.revisions[0] && last->revisions[1] == now.revisions[1] &&
        SamePose(last->poses[0], now.poses[0]) && SamePose(last->poses[1], now.poses[1]);
    if (last && pair.m_algorithm &&
        (last->revisions[0] != now.revisions[0] || last->revisions[1] != now.revisions[1])) {
        // A body's contacts are kept in the body's frame: once a collider moved on its body,
        // the old points would still touch however far it went. Judge the pair afresh.
        manifolds.resize(0);
        pair.m_algorithm->getAllContactManifolds(manifolds);
        for (int m = 0; m < manifolds.size(); ++m) manifolds[m]->clearManifold();
    }
    if (!unchanged) (*dispatcher.getNearCallback())(pair, dispatcher, world.getDispatchInfo());
    // Read after the callback, which may be what creates the algorithm. The memo is stored even
    // for an unchanged pair, because the new list replaces the old one after the pass.
    now.algorithm = pair.m_algorithm;
    nextPairMemos.push_back(now);
}

// Depends on pairs being sorted by key. The pointer it returns is good only until pairs is next
// changed.
detail::TriggerPair* PhysicsWorld::Impl::FindPair(const PairKey& key) {
    auto it = std::lower_bound(pairs.begin(), pairs.end(), detail::TriggerPair{key});
    return it != pairs.end() && it->key == key ? &*it : nullptr;
}

bool PhysicsWorld::Impl::HasPair(const PairKey& key) const {
    return std::binary_search(pairs.begin(), pairs.end(), detail::TriggerPair{key});
}

// Gathers the touching pairs, compares them with the known ones, then delivers exits before
// enters. Nothing is delivered while contacts are being collected, so handlers cannot disturb that
// pass.
void PhysicsWorld::Impl::UpdateTriggers() {
    found.clear();
    nextPairMemos.clear();
    pairMemoCursor = 0;
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        ColliderRecord& rec = *colliders[i];
        if (rec.trigger && rec.object && !rec.removing) CollectTriggerPairs(rec);
    }
    pairMemos.swap(nextPairMemos);
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    exits.clear();
    enters.clear();
    {
        // Both lists are sorted: one merge gives what ended and what began.
        std::size_t i = 0, j = 0;
        // With {1,2} and {3,4} known and {3,4} and {5,6} found, {1,2} ends, {5,6} begins and {3,4}
        // is passed over.
        while (i < pairs.size() || j < found.size()) {
            if (j == found.size() || (i < pairs.size() && pairs[i].key < found[j])) {
                exits.push_back(pairs[i++].key);
            } else if (i == pairs.size() || found[j] < pairs[i].key) {
                enters.push_back(found[j++]);
            } else {
                ++i;
                ++j;
            }
        }
    }
    // Each delivery runs game code that may add or remove colliders: re-check every pair.
    for (const PairKey& key : exits) {
        auto it = std::lower_bound(pairs.begin(), pairs.end(), detail::TriggerPair{key});
        if (it == pairs.end() || !(it->key == key)) continue;
        // The pair is copied and erased before delivery, so a handler that removes one of the
        // colliders does not cause a second exit.
        detail::TriggerPair pair = *it;
        pairs.erase(it);
        DeliverExit(pair, nullptr);
    }
    for (const PairKey& key : enters) {
        ColliderRecord* a = Find(key.a);
        ColliderRecord* b = Find(key.b);
        // An earlier handler may have removed either collider; its serial then finds nothing or a
        // record on its way out.
        if (!a || !b || a->removing || b->removing) continue;
        auto it = std::lower_bound(pairs.begin(), pairs.end(), detail::TriggerPair{key});
        if (it != pairs.end() && it->key == key) continue;
        // Inserted before delivery, and at its sorted place, so a handler that removes a collider
        // finds the pair and the side already told gets its exit.
        pairs.insert(it, detail::TriggerPair{key});
        DeliverEnter(key);
    }
}

void PhysicsWorld::Impl::DeliverEnter(const PairKey& key) {
    ColliderRecord* a = Find(key.a);
    ColliderRecord* b = Find(key.b);
    if (!a || !b) return;
    Collider* ca = a->collider;
    Collider* cb = b->collider;
    // Taken out of the records because the first handler may remove a collider and free its
    // record. The body handle is read again right before each call.
    Ref<Rigidbody> ra = a->rigidbody;
    Ref<Rigidbody> rb = b->rigidbody;
    // Marked before the call: a handler that ends the contact at once owes this side its exit.
    if (detail::TriggerPair* p = FindPair(key)) p->toldA = true;
    Send(ca, ra.Get(), cb, true);
    // Looked up again because the handler may have changed pairs, which invalidates the earlier
    // pointer.
    detail::TriggerPair* p = FindPair(key);
    if (!p) return;  // the first side's handler ended the contact; the second never saw it
    p->toldB = true;
    Send(cb, rb.Get(), ca, true);
}

void PhysicsWorld::Impl::DeliverExit(const detail::TriggerPair& pair, const Scene* silentScene) {
    // Records of colliders being removed stay findable until their exits are out.
    ColliderRecord* a = Find(pair.key.a);
    ColliderRecord* b = Find(pair.key.b);
    if (!a || !b) return;
    Collider* ca = a->collider;
    Collider* cb = b->collider;
    Ref<Rigidbody> ra = a->rigidbody;
    Ref<Rigidbody> rb = b->rigidbody;
    // A side hears the exit only if it was told of the enter and does not belong to the silent
    // scene. With a null scene nobody is silenced.
    if (pair.toldA && !InScene(ca, silentScene)) Send(ca, ra.Get(), cb, false);
    if (pair.toldB && !InScene(cb, silentScene)) Send(cb, rb.Get(), ca, false);
}

void PhysicsWorld::Impl::DropPairsOf(ColliderRecord& rec, const Scene* silentScene) {
    // The search starts over after each delivery, since handlers may change the list. Each round
    // erases its pair first.
    for (;;) {
        auto it = std::find_if(pairs.begin(), pairs.end(), [&](const detail::TriggerPair& p) {
            return p.key.a == rec.serial || p.key.b == rec.serial;
        });
        if (it == pairs.end()) break;
        detail::TriggerPair pair = *it;
        pairs.erase(it);
        DeliverExit(pair, silentScene);
    }
}

namespace {
void Notify(GameObject* go, Collider* other, bool enter) {
    // By index: a handler may add components to this object.
    for (std::size_t i = 0; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        // Checked at each turn, because an earlier handler in this loop may have destroyed or
        // disabled the component.
        if (c->IsDestroyed() || !c->enabled()) continue;
        if (enter)
            c->OnTriggerEnter(other);
        else
            c->OnTriggerExit(other);
    }
}
}  // namespace

// Tells the collider's own object first, then the body's object if it is a different one, so a
// script next to the body hears about triggers on its children. The body is checked after the
// first round because a handler there may have destroyed it.
void PhysicsWorld::Impl::Send(Collider* self, Rigidbody* selfBody, Collider* other, bool enter) {
    GameObject* go = self->gameObject();
    Notify(go, other, enter);
    if (selfBody && !selfBody->IsDestroyed() && selfBody->gameObject() != go)
        Notify(selfBody->gameObject(), other, enter);
}

// Removes the scene's colliders, then its bodies. Exits reach only components outside the scene.
// Serials are collected first because those exit handlers may change the collider list.
void PhysicsWorld::Impl::SceneUnloading(const Scene& scene) {
    doomed.clear();
    for (auto& rec : colliders)
        if (!rec->removing && InScene(rec->collider, &scene)) doomed.push_back(rec->serial);
    for (std::uint32_t serial : doomed)
        if (ColliderRecord* rec = Find(serial)) RemoveCollider(rec, &scene);
    // As the current slot is erased on removal, the index moves on only for bodies that stay.
    for (std::size_t i = 0; i < bodies.size();) {
        GameObject* go = bodies[i]->rb->gameObject();
        if (go && go->scene() == &scene)
            RemoveBody(bodies[i].get());
        else
            ++i;
    }
}

}  // namespace gw
