/*
 * Turns trigger input into shots and keeps the magazine bookkeeping that derived guns share. A
 * press fires at once, or for an automatic gun sets triggerHeld, which Update turns into a shot
 * whenever the virtual CanUse allows it. Fire stamps lastShotTime, which CanUse measures the
 * interval from. Derived guns call SpendRound after a shot and StartReload when they need rounds,
 * passing in their own counters.
 */
#include "game/defense/Gun.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "game/defense/EffectPool.h"
#include "game/defense/Projectile.h"
#include "game/inspection/ToolAim.h"
#include "game/player/CameraRig.h"

namespace gw {

void Gun::Visit(FieldVisitor& v) {
    Tool::Visit(v);
    GW_FIELD(v, fireInterval);
    GW_FIELD(v, projectilePower);
    GW_FIELD(v, projectileType);
    GW_FIELD(v, projectileTemplate);
    GW_FIELD(v, muzzles);
    GW_FIELD(v, aimRange);
    GW_FIELD(v, aimMask);
    GW_FIELD(v, recoil);
    GW_FIELD(v, shakeMagnitude);
    GW_FIELD(v, shakeDuration);
    GW_FIELD(v, shakeFrequency);
    GW_FIELD(v, automatic);
    VisitClip(v, "fireClip", fireClip);
}

bool Gun::CanUse() {
    return Time::time() - lastShotTime > fireInterval && !busy;
}

void Gun::UseStart() {
    Tool::UseStart();
    if (automatic)
        triggerHeld = true;
    else
        Fire();
}

void Gun::UseEnd() {
    Tool::UseEnd();
    if (automatic) triggerHeld = false;
}

void Gun::Update() {
    if (automatic && triggerHeld && CanUse()) Fire();
}

void Gun::Fire() {
    if (AudioSource* source = audioSource.Get())
        if (const AudioClipPtr& clip = fireClip.Get()) source->PlayOneShot(clip);
    lastShotTime = Time::time();
    EffectPool* pool = EffectPool::Existing();
    Projectile* projectile =
        pool ? pool->GetProjectile(projectileType, projectileTemplate) : nullptr;
    if (muzzles.empty()) return;
    // Shots take the muzzles in turn: with two, the index runs 0, 1, 0. An unset entry falls back
    // to the gun's own transform.
    Transform* muzzle = muzzles[static_cast<std::size_t>(muzzleIndex) % muzzles.size()].Get();
    muzzleIndex = (muzzleIndex + 1) % static_cast<int>(muzzles.size());
    if (!muzzle) muzzle = transform();
    if (projectile) {
        Quaternion rotation = muzzle->rotation();
        RaycastHit hit;
        // The aim cast finds what the player looks at, and the shot is turned from the muzzle
        // towards that point; with no hit, or one right at the muzzle where no direction exists,
        // it keeps the muzzle's rotation.
        if (ToolAim::Cast(aimRange, aimMask, hit)) {
            const Vector3 towards = hit.point - muzzle->position();
            if (math::Distance(hit.point, muzzle->position()) > 1e-4f)
                rotation = math::LookRotation(towards);
        }
        // Placement comes before Launch, which reads the forward axis and casts its first hit ray
        // from there.
        projectile->transform()->SetPositionAndRotation(muzzle->position(), rotation);
        projectile->Launch(projectilePower);
    }
    if (CameraRig* rig = CameraRig::Current()) {
        rig->AddRecoil(Vector3(0, 0, -1) * recoil, true);
        rig->Shake(shakeMagnitude, shakeDuration, shakeFrequency);
    }
}

GW_REGISTER_COMPONENT(Gun);

void Gun::RaiseAmmo(int current, int magazineSize) {
    if (ammoChanged) ammoChanged(slotIndex, current, magazineSize);
}

bool Gun::SpendRound(int& ammo, int magazineSize) {
    --ammo;
    RaiseAmmo(ammo, magazineSize);
    return ammo <= 0;
}

// `ammo` keeps its old count until the timer ends: a reload begun at 3 of 8 shows 3 until it jumps
// to 8.
void Gun::StartReload(float reloadTime, bool& reloading, int& ammo, int magazineSize) {
    reloading = true;
    DelayTimer::Cancel(reloadTimer_);
    // The counters are this weapon's own fields: the timer goes with the weapon.
    reloadTimer_ = DelayTimer::Register(
        reloadTime,
        [this, &reloading, &ammo, magazineSize] {
            reloading = false;
            ammo = magazineSize;
            RaiseAmmo(magazineSize, magazineSize);
        },
        {}, false, false, this);
}

}  // namespace gw
