#pragma once
// World queries and the layer rules. Every query takes a layer mask (a bit per layer 0-31, as
// GameObject::layer numbers them) and ignores trigger colliders unless asked to see them.
// Queries see colliders as this frame's physics step left them (in a frame without a step, as
// of the frame's first query); colliders added since are seen at once. Call SyncTransforms
// when a query must see transforms moved later in the same frame.
#include <cstdint>
#include <limits>

#include "engine/core/Math.h"

namespace gw {

class Collider;
class Rigidbody;
class Transform;

/// Every layer.
constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

struct LayerMask {
    static constexpr std::uint32_t kAllLayers = ::gw::kAllLayers;
    static constexpr std::uint32_t kNothing = 0;
    /// The mask of one layer, `1 << layer`; 0 for a number outside 0-31.
    static constexpr std::uint32_t Of(int layer) {
        return layer >= 0 && layer < 32 ? (1u << layer) : 0u;
    }
    static constexpr bool Contains(std::uint32_t mask, int layer) {
        return (mask & Of(layer)) != 0;
    }
};

/// Whether a query reports trigger colliders.
enum class QueryTriggers { Ignore, Collide };

/// How AddForce/AddTorque apply their argument.
enum class ForceMode {
    Force,           // continuous, mass-dependent (newtons), over the next step
    Acceleration,    // continuous, mass-independent, over the next step
    Impulse,         // instant, mass-dependent (newton-seconds)
    VelocityChange,  // instant, mass-independent
};

struct RaycastHit {
    Vector3 point{0};
    /// Surface normal at the hit, facing back along the query.
    Vector3 normal{0};
    /// From the query origin to the hit (for a sphere cast: how far the centre travelled).
    float distance = 0;
    Collider* collider = nullptr;

    /// The collider's attached body, if any.
    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// Nearest hit along the ray within maxDistance. The direction need not be normalised; a
    /// zero direction hits nothing. Colliders the ray starts inside are not reported.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                        RaycastHit& hit, std::uint32_t layerMask = kAllLayers,
                        QueryTriggers triggers = QueryTriggers::Ignore);
    /// Every hit along the ray, nearest first, into `buffer`; returns how many were written
    /// (never more than `capacity`; the nearest ones are kept).
    static int RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                          RaycastHit* buffer, int capacity, std::uint32_t layerMask = kAllLayers,
                          QueryTriggers triggers = QueryTriggers::Ignore);
    /// Sweeps a sphere of `radius` from `origin` along `direction`; the nearest hit. A sphere
    /// that starts overlapping a collider hits it at distance 0.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                           float maxDistance, RaycastHit& hit, std::uint32_t layerMask = kAllLayers,
                           QueryTriggers triggers = QueryTriggers::Ignore);
    /// Colliders touching the sphere, written into `buffer`; returns how many were written,
    /// never more than `capacity` (a collider is listed once).
    static int OverlapSphere(const Vector3& center, float radius, Collider** buffer, int capacity,
                             std::uint32_t layerMask = kAllLayers,
                             QueryTriggers triggers = QueryTriggers::Ignore);
    /// True when any collider touches the sphere.
    static bool CheckSphere(const Vector3& center, float radius,
                            std::uint32_t layerMask = kAllLayers,
                            QueryTriggers triggers = QueryTriggers::Ignore);

    /// The collision matrix: colliders on layers a and b stop colliding, triggering and
    /// blocking character controllers (queries are governed by their masks only).
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    static Vector3 gravity();
    static void SetGravity(const Vector3& gravity);

    /// Pushes every transform change into the physics world now.
    static void SyncTransforms();
};

}  // namespace gw
