#pragma once
// The physics world of one engine (Bullet underneath), reached as
// Engine::Current().Service<PhysicsWorld>(). Colliders, bodies and controllers join it when
// they are enabled and leave when disabled, deactivated or destroyed. Each fixed step (0.02 s)
// it pushes transform changes in, simulates, writes dynamic bodies' poses back and raises
// trigger enter/exit. When a scene unloads its objects leave silently; objects elsewhere that
// shared a trigger with them get their exits.
#include <cstdint>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace gw {

class Scene;

namespace detail {
struct PhysicsAccess;
}

class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void OnFixedStep(float fixedDeltaTime) override;
    void OnSceneUnloading(Scene& scene) override;

    // The queries behind Physics:: (same contracts).
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                 RaycastHit& hit, std::uint32_t layerMask, QueryTriggers triggers);
    int RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                   RaycastHit* buffer, int capacity, std::uint32_t layerMask,
                   QueryTriggers triggers);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                    float maxDistance, RaycastHit& hit, std::uint32_t layerMask,
                    QueryTriggers triggers);
    int OverlapSphere(const Vector3& center, float radius, Collider** buffer, int capacity,
                      std::uint32_t layerMask, QueryTriggers triggers);

    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool LayersCollide(int layerA, int layerB) const;
    Vector3 gravity() const;
    void SetGravity(const Vector3& gravity);
    void SyncTransforms();

    // What the world holds, for tests and diagnostics.
    int colliderCount() const;
    int bodyCount() const;
    int triggerPairCount() const;
    /// Bullet collision objects in the world.
    int objectCount() const;

    struct Impl;

private:
    friend struct detail::PhysicsAccess;
    std::unique_ptr<Impl> impl_;
};

}  // namespace gw
