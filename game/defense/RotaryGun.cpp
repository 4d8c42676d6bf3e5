/*
 * Replaces Gun's held-trigger loop with one that waits for the barrels. While triggerHeld is set,
 * Update raises `spin` to spinTarget, sets spunUp and then fires at the gun's interval; otherwise
 * it lets `spin` fall back to zero. The sounds follow these states: the spin-up clip, the spin
 * loop started by a timer, the firing sound and the stop clip. UseEnd, Reload and Equip all clear
 * triggerHeld, which begins the run-down.
 */
#include "game/defense/RotaryGun.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"

namespace gw {

void RotaryGun::Visit(FieldVisitor& v) {
    Gun::Visit(v);
    GW_FIELD(v, barrel);
    GW_FIELD(v, spinTarget);
    GW_FIELD(v, spinAcceleration);
    GW_FIELD(v, ammo);
    GW_FIELD(v, magazineSize);
    GW_FIELD(v, reloadTime);
    GW_FIELD(v, spinLoopSource);
    VisitClip(v, "spinUpClip", spinUpClip);
    VisitClip(v, "stopClip", stopClip);
}

void RotaryGun::OnDestroy() {
    DelayTimer::Cancel(spinUpTimer_);
    CancelReload();
}

bool RotaryGun::CanUse() {
    return Gun::CanUse() && !reloading;
}

void RotaryGun::PlayOneShot(NamedClip& clip) {
    if (AudioSource* source = audioSource.Get())
        if (const AudioClipPtr& c = clip.Get()) source->PlayOneShot(c);
}

void RotaryGun::StopFiringSound() {
    if (AudioSource* source = audioSource.Get(); source && source->isPlaying()) source->Stop();
}

void RotaryGun::UseStart() {
    Gun::UseStart();
    PlayOneShot(spinUpClip);
    spinningUp = true;
    DelayTimer::Cancel(spinUpTimer_);
    const AudioClipPtr& clip = spinUpClip.Get();
    // The spin loop starts when the spin-up clip ends, or after 0.5 s if there is no clip.
    const float length = clip ? clip->length() : 0.5f;
    spinUpTimer_ = DelayTimer::Register(
        length,
        [this] {
            spinningUp = false;
            if (AudioSource* loop = spinLoopSource.Get()) loop->Play();
        },
        {}, false, false, this);
}

void RotaryGun::Update() {
    const float dt = Time::deltaTime();
    if (triggerHeld) {
        // The cap lets `spin` land exactly on spinTarget, which the next test relies on. With the
        // defaults it gains 360 in half a second and is full after one.
        if (spin < spinTarget) spin = std::min(spinTarget, spin + spinAcceleration * dt);
        // Also when the trigger is pressed again before the barrels ran down: they are
        // still at full spin and must fire, not wait for a spin-up that never comes.
        if (spin >= spinTarget && !spunUp) {
            if (AudioSource* loop = spinLoopSource.Get()) loop->Stop();
            spunUp = true;
            if (AudioSource* source = audioSource.Get()) source->Play();
        }
        if (Transform* b = barrel.Get()) b->Rotate(Vector3(spin * dt, 0, 0));
        if (spunUp && CanUse()) {
            Fire();
            // On the last round the firing sound is stopped here, because Reload clears
            // triggerHeld and UseEnd will then skip its own stop sounds.
            if (SpendRound(ammo, magazineSize)) {
                StopFiringSound();
                PlayOneShot(stopClip);
                Reload();
            }
        }
    } else if (spin > 0.f) {
        spin = std::max(0.f, spin - spinAcceleration * dt);
        if (Transform* b = barrel.Get()) b->Rotate(Vector3(spin * dt, 0, 0));
    }
}

void RotaryGun::UseEnd() {
    spunUp = false;
    // Letting go during the spin-up cancels the timer, or the loop would start with no trigger
    // held.
    if (spinningUp) {
        DelayTimer::Cancel(spinUpTimer_);
        spinningUp = false;
    }
    if (AudioSource* loop = spinLoopSource.Get(); loop && loop->isPlaying()) loop->Stop();
    // Tested before the flag is cleared below, so the stop clip plays only if the trigger still
    // counted as held.
    if (triggerHeld) {
        StopFiringSound();
        PlayOneShot(stopClip);
    }
    Tool::UseEnd();
    if (automatic) triggerHeld = false;
}

void RotaryGun::Equip() {
    Gun::Equip();
    triggerHeld = false;
    RaiseAmmo(ammo, magazineSize);
}

void RotaryGun::Reload() {
    if (reloading) return;
    // Firing after the reload takes a new press; meanwhile the barrels run down.
    triggerHeld = false;
    spunUp = false;
    StartReload(reloadTime, reloading, ammo, magazineSize);
}

GW_REGISTER_COMPONENT(RotaryGun);

}  // namespace gw
