/*
 * Runs a pooled projectile from Launch through flight and hit back to the pool. FixedUpdate moves
 * it and casts a ray ahead; a hit goes to the virtual OnHit, which ends the flight and books a
 * return time. Update then plays the remaining glide and, once that time is reached, gives the
 * object back. Whoever takes one from the pool must place it before calling Launch.
 */
#include "game/defense/Projectile.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "game/defense/EffectPool.h"
#include "game/defense/Zombie.h"
#include "game/survivors/Survivor.h"

namespace gw {

void Projectile::Visit(FieldVisitor& v) {
    GW_FIELD(v, projectileType);
    GW_FIELD(v, gravity);
    GW_FIELD(v, trail);
    GW_FIELD(v, hitMask);
    GW_FIELD(v, tip);
}

void Projectile::OnDestroy() {
    DelayTimer::Cancel(returnTimer_);
}

Transform* Projectile::Tip() const {
    Transform* t = tip.Get();
    return t ? t : transform();
}

void Projectile::ShowTrail(bool shown) {
    if (TrailRenderer* t = trail.Get()) {
        // Drops the points of the last flight, or the trail would stretch from there to the new
        // start.
        t->Clear();
        t->emitting = shown;
        t->gameObject()->SetActive(shown);
    }
}

void Projectile::Launch(float power) {
    // Clears what the previous use left behind: a pending return would send the projectile back in
    // mid-flight, and a leftover glide would pull it to the old target.
    DelayTimer::Cancel(returnTimer_);
    returnTimer_ = 0;
    returnAt_ = -1.f;
    gliding_ = false;
    speed = power;
    velocity = transform()->forward() * power;
    flightTime = 0.f;
    fallVelocity = Vector3(0);
    flying = true;
    ShowTrail(true);
    // Must come last: HitCheck does nothing unless `flying` is set, and a hit at point-blank range
    // ends the flight right here.
    HitCheck(velocity);
}

void Projectile::FixedUpdate() {
    if (!flying) return;
    const float step = Time::fixedDeltaTime();
    flightTime += step;
    // The fall is computed from the whole flight time, not added up: at -9.8 it is -19.6 after 2
    // s, on top of the unchanged launch velocity.
    fallVelocity.y = gravity * flightTime;
    const Vector3 v = velocity + fallVelocity;
    Transform* t = transform();
    t->SetPosition(t->position() + v * step);
    if (glm::length(v) > 1e-5f)
        t->SetRotation(glm::slerp(t->rotation(), math::LookRotation(v), 0.5f));
    if (flightTime > kMaxFlightTime) {
        flying = false;
        ReturnAfter(kTimeoutLinger);
        return;
    }
    HitCheck(t->forward() * glm::length(v));
}

void Projectile::Update() {
    // The linger after a flight is counted here rather than by a timer: a pooled projectile
    // comes and goes without a heap allocation.
    if (returnAt_ >= 0.f && Time::time() >= returnAt_) {
        returnAt_ = -1.f;
        gliding_ = false;
        ShowTrail(false);
        if (auto* pool = EffectPool::Existing()) pool->ReturnProjectile(this);
        return;
    }
    if (!gliding_) return;
    Transform* t = transform();
    const Vector3 here = t->position();
    const float stride = std::max(speed, 1.f) * Time::deltaTime();
    // Snapping within one stride prevents overshooting and keeps normalize from getting a zero
    // vector.
    if (math::Distance(here, glideTarget_) <= stride) {
        t->SetPosition(glideTarget_);
        gliding_ = false;
    } else {
        t->SetPosition(here + glm::normalize(glideTarget_ - here) * stride);
    }
}

void Projectile::GlideTo(const Vector3& point) {
    glideTarget_ = point;
    gliding_ = true;
}

void Projectile::HitCheck(const Vector3& d) {
    if (!flying) return;
    // Reaches 10 % beyond one physics step so that successive rays overlap: 150 m/s with a 0.02 s
    // step gives 3.3 m.
    const float length = glm::length(d) * Time::fixedDeltaTime() * 1.1f;
    if (length <= 0.f) return;
    const Ray ray(Tip()->position(), d);
    RaycastHit hit;
    if (Physics::Raycast(ray.origin, ray.direction, length, hit, hitMask)) OnHit(hit, ray);
}

void Projectile::OnHit(const RaycastHit& hitInfo, const Ray& ray) {
    GameObject* hitObject = hitInfo.collider ? hitInfo.collider->gameObject() : nullptr;
    Zombie* zombie = hitObject ? hitObject->GetComponentInParent<Zombie>() : nullptr;
    if (zombie) {
        zombie->Die();
    } else if (auto* pool = EffectPool::Existing()) {
        pool->SpawnImpact(hitInfo, ray, true);
    }
    if (Survivor* survivor = hitObject ? hitObject->GetComponentInParent<Survivor>() : nullptr) {
        survivor->Shoot(Tip()->forward());
        if (Rigidbody* body = hitInfo.rigidbody())
            body->AddForce(transform()->forward() * kPushImpulse, ForceMode::Impulse);
    }
    flying = false;
    // The ray hit lies ahead of the projectile, so it still has to cover that gap visibly. The
    // linger lasts for the travel time but at least 0.3 s: 2 m at 10 m/s takes 0.2 s and is raised
    // to 0.3 s.
    GlideTo(hitInfo.point);
    const float duration = speed > 0.f ? hitInfo.distance / speed : 0.f;
    ReturnAfter(std::max(duration, kMinHitLinger));
}

void Projectile::ReturnAfter(float delay) {
    DelayTimer::Cancel(returnTimer_);
    returnTimer_ = 0;
    // Clamping keeps the time from going negative, which would mean that no return is booked.
    returnAt_ = Time::time() + std::max(delay, 0.f);
}

GW_REGISTER_COMPONENT(Projectile);

}  // namespace gw
