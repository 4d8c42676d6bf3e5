/*
 * Decides what three special projectiles do once the base class reports a hit through OnHit. The
 * explosive shell and the lure both end in Blast, which kills the zombies AttackDirector finds and
 * books the return to the pool; the lure puts a fuse timer in between. The line strike runs a
 * routine that drops pooled markers and returns the projectile itself. Each OnHit clears `flying`,
 * so the base class stops moving and ray casting the projectile while its effect plays out.
 */
#include "game/defense/ExplosiveProjectile.h"

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
#include "game/core/AudioManager.h"
#include "game/defense/AttackDirector.h"
#include "game/defense/EffectPool.h"
#include "game/defense/LineStrikeMarker.h"
#include "game/defense/Zombie.h"

namespace gw {

namespace {

// Null for an empty path or a failed Instantiate, so callers must cope with having no effect.
GameObject* MakeEffect(const std::string& path, const Vector3& at, const Quaternion& rotation) {
    if (path.empty()) return nullptr;
    GameObject* go = Instantiate(path);
    if (go) go->transform()->SetPositionAndRotation(at, rotation);
    return go;
}

}  // namespace

// ---- explosive ----

void ExplosiveProjectile::Visit(FieldVisitor& v) {
    Projectile::Visit(v);
    GW_FIELD(v, explosionEffect);
    GW_FIELD(v, trailEffect);
    GW_FIELD(v, blastRadius);
    GW_FIELD(v, maxTargets);
}

// A hit switches the trail object off, so a reused projectile needs it switched on again.
void ExplosiveProjectile::OnEnable() {
    if (GameObject* t = trailEffect.Get()) t->SetActive(true);
}

void ExplosiveProjectile::Blast(const Vector3& point, int targets) {
    GameObject* effect =
        MakeEffect(explosionEffect, point + Vector3(0, 0.1f, 0), Quaternion(1, 0, 0, 0));
    if (auto* audio = AudioManager::Existing())
        audio->PlayAt("Explosion", point, kBlastSoundDistance, 1.f, false);
    if (auto* director = AttackDirector::Existing())
        for (Zombie* z : director->ZombiesInRadius(point, blastRadius, targets)) z->Die();
    if (effect) Destroy(effect, kEffectLife);
    ReturnAfter(kEffectLife);
}

void ExplosiveProjectile::OnHit(const RaycastHit& hitInfo, const Ray&) {
    flying = false;
    if (GameObject* t = trailEffect.Get()) t->SetActive(false);
    ShowTrail(false);
    transform()->SetPosition(hitInfo.point);
    Blast(hitInfo.point, maxTargets);
}

// ---- lure ----

void LureProjectile::Visit(FieldVisitor& v) {
    ExplosiveProjectile::Visit(v);
    GW_FIELD(v, fuseTime);
    GW_FIELD(v, lureRadius);
    GW_FIELD(v, lureTemplate);
}

void LureProjectile::OnHit(const RaycastHit& hitInfo, const Ray&) {
    const Vector3 point = hitInfo.point;
    transform()->SetPosition(point);
    // The later blast searches again with blastRadius: with the defaults, a zombie lured from 8 m
    // away must have come within 5 m to die.
    if (auto* director = AttackDirector::Existing())
        for (Zombie* z : director->ZombiesInRadius(point, lureRadius, kLureTargets)) {
            z->mode = ZombieMode::Lured;
            z->WalkTo(point);
        }
    if (GameObject* t = trailEffect.Get()) t->SetActive(false);
    ShowTrail(false);
    flying = false;
    lureInstance_ =
        Ref<GameObject>(MakeEffect(lureTemplate, point + Vector3(0, 1, 0), Quaternion(1, 0, 0, 0)));
    // No return to the pool is booked until Blast runs, so with the defaults the lure stays out
    // for 5 s of fuse plus 6 s of effect.
    DelayTimer::Cancel(returnTimer_);
    Ref<LureProjectile> self(this);
    returnTimer_ = DelayTimer::Register(
        fuseTime,
        [self] {
            LureProjectile* p = self.Get();
            if (!p) return;
            if (GameObject* lure = p->lureInstance_.Get()) Destroy(lure);
            p->lureInstance_ = {};
            p->Blast(p->transform()->position(), kLureTargets);
        },
        {}, false, false, this);
}

// ---- line strike ----

void LineStrikeProjectile::Visit(FieldVisitor& v) {
    Projectile::Visit(v);
    GW_FIELD(v, strikeTemplate);
    GW_FIELD(v, markerEffect);
    GW_FIELD(v, strikeCount);
    GW_FIELD(v, trailEffect);
}

void LineStrikeProjectile::OnEnable() {
    if (GameObject* t = trailEffect.Get()) t->SetActive(true);
}

void LineStrikeProjectile::OnHit(const RaycastHit& hitInfo, const Ray& ray) {
    flying = false;
    if (GameObject* t = trailEffect.Get()) t->SetActive(false);
    transform()->SetPosition(hitInfo.point);
    if (GameObject* old = marker_.Get()) Destroy(old);
    marker_ = Ref<GameObject>(
        MakeEffect(markerEffect, hitInfo.point, math::LookRotation(hitInfo.normal)));
    // The line runs back towards the shooter, flattened to the horizontal; a vertical ray leaves
    // nothing to normalize, so -Z stands in.
    Vector3 dir(-ray.direction.x, 0.f, -ray.direction.z);
    dir = glm::length(dir) > 1e-5f ? glm::normalize(dir) : Vector3(0, 0, -1);
    StartRoutine(StrikeLine(hitInfo.point + Vector3(0, 2, 0), dir));
}

// Marker i is dropped i * 3 m along the line, 0.2 s after the one before: 15 markers reach 42 m
// and take 3 s, and the projectile goes back 5 s later. It has to stay out of the pool until then,
// as the routine still uses its fields.
Routine LineStrikeProjectile::StrikeLine(Vector3 start, Vector3 dir) {
    for (int i = 0; i < strikeCount; ++i) {
        if (auto* pool = EffectPool::Existing())
            if (LineStrikeMarker* m = pool->GetLineStrikeMarker(strikeTemplate))
                m->Drop(start + dir * (static_cast<float>(i) * kStrikeSpacing));
        co_await WaitSeconds(kStrikeInterval);
    }
    co_await WaitSeconds(kLinger);
    if (GameObject* old = marker_.Get()) Destroy(old);
    marker_ = {};
    ShowTrail(false);
    if (auto* pool = EffectPool::Existing()) pool->ReturnProjectile(this);
}

GW_REGISTER_COMPONENT(ExplosiveProjectile);
GW_REGISTER_COMPONENT(LureProjectile);
GW_REGISTER_COMPONENT(LineStrikeProjectile);

}  // namespace gw
