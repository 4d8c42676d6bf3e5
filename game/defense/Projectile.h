#pragma once
// A pooled projectile: launched forward from where it is placed, it flies with gravity and
// casts a short ray ahead each physics step on its hit mask. A hit on a zombie kills it;
// any other hit leaves an impact effect of the surface. Special kinds explode, lure or call
// a line of strikes. Every projectile goes back to the pool, never destroyed.
#include <cstdint>

#include "engine/core/DelayTimer.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Ray.h"

namespace gw {

class TrailRenderer;

class Projectile : public Component {
    GW_COMPONENT(Projectile)
public:
    /// Longest flight before the projectile gives up.
    static constexpr float kMaxFlightTime = 20.f;
    static constexpr float kTimeoutLinger = 0.5f;
    static constexpr float kMinHitLinger = 0.3f;
    /// Impulse given to a loose body that is hit.
    static constexpr float kPushImpulse = 10.f;

    // Scene settings.
    int projectileType = 0;
    float gravity = -9.8f;
    Ref<TrailRenderer> trail;
    std::uint32_t hitMask = kAllLayers;
    /// Origin of the hit rays (the object itself when unset).
    Ref<Transform> tip;

    // Flight state.
    float speed = 0.f;
    Vector3 velocity{0};
    Vector3 fallVelocity{0};
    float flightTime = 0.f;
    bool flying = false;

    void Visit(FieldVisitor& v) override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

    /// Starts the flight along the object's forward axis at `power` metres per second.
    void Launch(float power);
    /// The hit of a flight.
    virtual void OnHit(const RaycastHit& hitInfo, const Ray& ray);

protected:
    void HitCheck(const Vector3& d);
    void ShowTrail(bool shown);
    /// After `delay` (game time): the trail hidden, the projectile back in the pool.
    void ReturnAfter(float delay);
    Transform* Tip() const;
    /// Slides the projectile to `point` at its speed (the bullet's last stretch).
    void GlideTo(const Vector3& point);

    /// A timed step of a special kind (the lure's fuse); cancelled with the projectile.
    TimerHandle returnTimer_ = 0;

private:
    float returnAt_ = -1.f;  // game time of the return to the pool, < 0 for none
    bool gliding_ = false;
    Vector3 glideTarget_{0};
};

}  // namespace gw
