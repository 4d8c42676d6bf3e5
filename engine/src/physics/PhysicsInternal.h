#pragma once
// Physics internals shared by the physics sources: the Bullet world, the records that tie
// components to Bullet objects, and the trigger pair book-keeping.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace gw {
class Scene;
}

namespace gw::detail {

inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vector3 FromBt(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
inline btTransform MakeBt(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}

struct ColliderRecord;
struct BodyRecord;

/// What a Bullet object stands for; every object we add carries one as its user pointer.
struct ObjectTag {
    ColliderRecord* collider = nullptr;  // a collider with its own object
    BodyRecord* body = nullptr;          // a rigid body (compound of colliders)
    const Component* mover = nullptr;    // the Rigidbody or CharacterController it moves with
    int layer = 0;
    bool dynamic = false;  // simulated body
    bool trigger = false;
    /// Counts the times one of a body's colliders moved on it (the compound's own revision
    /// counts only children added and removed).
    std::uint32_t childMoves = 0;
};

/// Triangle data a mesh shape points into.
struct MeshData {
    std::vector<int> indices;
    std::vector<float> vertices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
};

struct ColliderRecord {
    PhysicsWorld::Impl* world = nullptr;
    Collider* collider = nullptr;
    std::uint32_t serial = 0;
    Ref<Rigidbody> rigidbody;                 // attached body, for trigger delivery
    const Component* mover = nullptr;         // Rigidbody or CharacterController, or null
    BodyRecord* body = nullptr;               // set while part of a body's compound
    std::unique_ptr<btCollisionShape> shape;  // null for an empty mesh
    std::unique_ptr<MeshData> mesh;
    std::unique_ptr<btCollisionObject> object;  // own object (static, trigger, controller)
    ObjectTag tag;
    bool trigger = false;
    bool character = false;
    bool promoted = false;  // a static collider that moved: now flagged kinematic
    bool settled = false;   // has been through one pose sync
    bool removing = false;  // leaving the world; its exits are being delivered
    int layer = 0;
    // Pose and scale the Bullet side last saw.
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1};
    std::size_t hierarchyKey = 0;
    bool synced = false;                                  // has been through a step's sync
    std::uint64_t syncedAt = 0;                           // MoveCount() at the last step's sync
    btTransform childLocal = btTransform::getIdentity();  // in the body frame, before the COM shift
    float groundHeight = 0;  // controllers: height of the ground contact of the last move
};

struct BodyRecord {
    PhysicsWorld::Impl* world = nullptr;
    Rigidbody* rb = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRecord*> children;
    ObjectTag tag;
    Vector3 comOffset{0};  // centre of mass in the body frame
    Vector3 position{0};   // object pose last written to or read from the transform
    Quaternion rotation{1, 0, 0, 0};
    int layer = 0;
    bool inWorld = false;
    bool synced = false;         // has been through a step's sync since it was built
    std::uint64_t syncedAt = 0;  // MoveCount() at the last step's sync
};

struct PairKey {
    std::uint32_t a = 0, b = 0;  // collider serials, a < b
    bool operator==(const PairKey&) const = default;
    bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
};

/// A trigger contact and which of its two sides have been told it began; only those are
/// told it ended.
struct TriggerPair {
    PairKey key;
    bool toldA = false;
    bool toldB = false;
    bool operator<(const TriggerPair& o) const { return key < o.key; }
};

class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld::Impl& impl) : impl_(impl) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

private:
    const PhysicsWorld::Impl& impl_;
};

/// The dispatcher runs the narrow phase of the world's step only for pairs that can push
/// each other: a trigger's contacts are found once, in the trigger pass (`triggerPass`), from
/// its own pair list.
class PhysicsDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!triggerPass && (!a->hasContactResponse() || !b->hasContactResponse())) return false;
        return btCollisionDispatcher::needsCollision(a, b);
    }
    bool triggerPass = false;
};

struct SweepHit {
    bool hit = false;
    float distance = 0;
    Vector3 normal{0};
    Vector3 point{0};
};

/// Reaches the private state of the physics components.
struct PhysicsAccess {
    static ColliderRecord*& Record(Collider& c) { return c.record_; }
    static BodyRecord*& Record(Rigidbody& r) { return r.record_; }
    static Rigidbody& Body(BodyRecord& b) { return *b.rb; }
    static Vector3& PendingVelocity(Rigidbody& r) { return r.velocity_; }
    static Vector3& PendingAngularVelocity(Rigidbody& r) { return r.angularVelocity_; }
    static void SetMotionResult(CharacterController& cc, bool grounded, const Vector3& velocity,
                                CollisionFlags flags) {
        cc.grounded_ = grounded;
        cc.velocity_ = velocity;
        cc.flags_ = flags;
    }
    static PhysicsWorld::Impl& Impl(PhysicsWorld& w) { return *w.impl_; }
};

/// What one trigger's pair was last judged from: the narrow phase of a pair whose two objects
/// kept their poses and shapes would find what it found then, so the contacts it left stand.
struct TriggerPairMemo {
    std::uint64_t key = 0;  // the trigger's proxy id, then the other's
    const void* algorithm = nullptr;
    const btCollisionShape* shapes[2] = {nullptr, nullptr};
    std::uint64_t revisions[2] = {0, 0};  // a compound's children
    btTransform poses[2];
};

/// Which pose sync is running: a step also notices hierarchy changes.
enum class SyncMode { Step, Query };

}  // namespace gw::detail

namespace gw {

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner);
    ~Impl();

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    detail::PhysicsDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btGhostPairCallback ghostCallback;
    detail::PairFilter filter{*this};

    std::vector<std::unique_ptr<detail::ColliderRecord>> colliders;
    std::vector<std::unique_ptr<detail::BodyRecord>> bodies;
    std::unordered_map<std::uint32_t, detail::ColliderRecord*> bySerial;
    std::uint32_t nextSerial = 1;
    std::array<std::uint32_t, 32> layerMatrix{};  // bit j of [i]: layers i and j collide
    Vector3 gravity{0, -9.81f, 0};
    float fixedDeltaTime = 0.02f;

    // Current trigger contacts, sorted by key.
    std::vector<detail::TriggerPair> pairs;
    std::vector<detail::PairKey> found, exits, enters;
    std::vector<std::uint32_t> doomed;
    btManifoldArray manifolds;
    // What each trigger pair was last judged from, in the order the pass met them.
    std::vector<detail::TriggerPairMemo> pairMemos, nextPairMemos;
    std::size_t pairMemoCursor = 0;

    bool dirty = true;  // something joined since the last sync
    std::uint64_t lastQuerySyncFrame = ~0ull;

    // Query helpers kept to avoid allocations per call.
    btSphereShape querySphere{0.5f};
    btCollisionObject queryObject;

    // ---- membership (PhysicsWorld.cpp)
    void AddCollider(Collider& c);
    /// `silentScene`: objects of this scene get no exits (it is being unloaded); `quiet`: nobody
    /// does (the collider is being freed without having been retired).
    void RemoveCollider(detail::ColliderRecord* rec, const Scene* silentScene = nullptr,
                        bool quiet = false);
    void AddBody(Rigidbody& rb);
    void RemoveBody(detail::BodyRecord* rec);
    void ColliderChanged(detail::ColliderRecord& rec);
    void BodySettingsChanged(detail::BodyRecord& rec);
    void ApplyMass(detail::BodyRecord& rec);
    void SetKinematic(detail::BodyRecord& rec, bool kinematic);
    void SceneUnloading(const Scene& scene);
    void DetachAll();

    // ---- representation
    void Resolve(detail::ColliderRecord& rec);
    void Attach(detail::ColliderRecord& rec);
    void Detach(detail::ColliderRecord& rec);
    void BuildShape(detail::ColliderRecord& rec);
    void BuildBody(detail::BodyRecord& rec);
    void ReresolveMovedBy(const Component* mover);
    void AdoptSubtree(GameObject* root);
    btTransform ColliderWorld(const detail::ColliderRecord& rec) const;
    btTransform BodyCom(const detail::BodyRecord& rec) const;
    int collisionGroup() const { return btBroadphaseProxy::DefaultFilter; }
    int collisionMask() const { return btBroadphaseProxy::AllFilter; }
    void AddObject(btCollisionObject* obj);

    // ---- stepping
    void Step(float dt);
    void PurgeDestroyed();
    void Sync(detail::SyncMode mode);
    /// Moves the Bullet side of one standalone collider to its transform; false if unchanged.
    bool SyncColliderPose(detail::ColliderRecord& rec);
    void SyncForQuery();
    void WriteBack();
    void UpdateTriggers();
    void CollectTriggerPairs(detail::ColliderRecord& trigger);
    /// Runs the narrow phase of one trigger pair unless neither side changed since last time.
    void JudgeTriggerPair(btBroadphasePair& pair, const btCollisionObject* ghost);
    void DropPairsOf(detail::ColliderRecord& rec, const Scene* silentScene);
    void DeliverEnter(const detail::PairKey& key);
    void DeliverExit(const detail::TriggerPair& pair, const Scene* silentScene);
    detail::TriggerPair* FindPair(const detail::PairKey& key);
    static void Send(Collider* self, Rigidbody* selfBody, Collider* other, bool enter);
    bool HasPair(const detail::PairKey& key) const;
    detail::ColliderRecord* Find(std::uint32_t serial) const;
    bool PairEligible(const detail::ColliderRecord& a, const detail::ColliderRecord& b) const;

    // ---- layers and queries (PhysicsQueries.cpp)
    bool LayersCollide(int a, int b) const;
    void RefreshLayers(int a, int b);
    static bool Accepts(const detail::ColliderRecord& rec, std::uint32_t mask,
                        QueryTriggers triggers);
    static detail::ColliderRecord* ResolveHit(const btCollisionObject* obj, int childIndex);

    // ---- character controller (CharacterMotion.cpp)
    CollisionFlags MoveCharacter(detail::ColliderRecord& rec, CharacterController& cc,
                                 const Vector3& motion);
    detail::SweepHit SweepCharacter(detail::ColliderRecord& rec, const Vector3& from,
                                    const Vector3& delta);
    Vector3 Depenetrate(detail::ColliderRecord& rec, Vector3 center);
    bool BlocksCharacter(const detail::ColliderRecord& character, const btCollisionObject* other,
                         int childIndex) const;
    void PlaceCharacter(detail::ColliderRecord& rec, const Vector3& center);
};

}  // namespace gw
