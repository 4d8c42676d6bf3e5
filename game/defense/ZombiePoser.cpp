/*
 * Turns the animator's "Speed" and "Attack" into bone rotations each frame. Both are eased first,
 * walk_ from the speed and lurch_ from the attack clock, and the eased values scale the swings, so
 * changes of state are smoothed. The same clock times the call to AttackHit.
 */
#include "game/defense/ZombiePoser.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "game/defense/Zombie.h"

namespace gw {

namespace {

const int kSpeedParam = Animator::StringToHash("Speed");
const int kAttackParam = Animator::StringToHash("Attack");

constexpr float kStride = 0.9f;  // a slow, dragging gait: cycles a second at full speed
constexpr float kBlend = 5.f;

}  // namespace

void ZombiePoser::Awake() {
    animator_ = GetComponent<Animator>();
    zombie_ = GetComponent<Zombie>();
    Transform* t = transform();
    // The skeleton must already hang below this object, as the paths are looked up just once; a
    // bone that was not found is passed over in Update.
    hips_ = t->Find("Body/Hips");
    chest_ = t->Find("Body/Hips/Chest");
    head_ = t->Find("Body/Hips/Chest/Head");
    armL_ = t->Find("Body/Hips/Chest/ArmL");
    armR_ = t->Find("Body/Hips/Chest/ArmR");
    legL_ = t->Find("Body/Hips/LegL");
    legR_ = t->Find("Body/Hips/LegR");
}

void ZombiePoser::Update() {
    Animator* a = animator_.Get();
    if (!a || !a->enabled()) return;
    const float dt = Time::deltaTime() * a->speed;
    // With time stopped or the animator's speed at 0 the pose freezes and no blow falls.
    if (dt <= 0.f) return;
    walk_ += (math::Clamp01(a->GetFloat(kSpeedParam)) - walk_) * math::Clamp01(dt * kBlend);
    phase_ += dt * kStride * 2.f * math::kPi * walk_;

    // The attack loops while "Attack" holds; its blow is the animation's event.
    float blow = 0.f;
    if (a->GetBool(kAttackParam)) {
        const float before = attackTime_ < 0.f ? -1.f : attackTime_;
        attackTime_ = (attackTime_ < 0.f ? 0.f : attackTime_) + dt;
        const float at = kBlowAt * kAttackLoop;
        // The blow is due at 0.55 * 1.2 = 0.66 s. Testing for the crossing, say from 0.65 to 0.67,
        // strikes once even though no frame falls exactly on it.
        if (before < at && attackTime_ >= at) {
            ++blows_;
            if (Zombie* z = zombie_.Get()) z->AttackHit();
        }
        if (attackTime_ >= kAttackLoop) attackTime_ -= kAttackLoop;
        const float u = attackTime_ / kAttackLoop;
        // Raise both arms high, then bring them down hard onto the blow.
        constexpr float kRaised = 0.35f;
        // Up in a quarter sine until 0.42 s (0.35 * 1.2), down in a quarter cosine until 0.66 s,
        // then 0 for the rest of the loop.
        blow = u < kRaised   ? std::sin(u / kRaised * math::kPi * 0.5f)
               : u < kBlowAt ? std::cos((u - kRaised) / (kBlowAt - kRaised) * math::kPi * 0.5f)
                             : 0.f;
    } else {
        // Leaving the attack resets the clock, so the next one winds up in full before it strikes.
        attackTime_ = -1.f;
    }
    lurch_ += (blow - lurch_) * math::Clamp01(dt * 12.f);

    const float swing = std::sin(phase_);
    const float drag = std::sin(phase_ * 0.5f);
    if (Transform* t = hips_.Get())
        t->SetLocalRotation(math::Euler(0.f, drag * 6.f * walk_, swing * 5.f * walk_));
    // One leg swings, the other drags behind.
    if (Transform* t = legL_.Get())
        t->SetLocalRotation(math::Euler(swing * 26.f * walk_, 0.f, 0.f));
    if (Transform* t = legR_.Get())
        t->SetLocalRotation(
            math::Euler(-std::max(0.f, swing) * 12.f * walk_ + 6.f * walk_, 0.f, 3.f));
    if (Transform* t = chest_.Get())
        t->SetLocalRotation(math::Euler(18.f + 12.f * lurch_, 0.f, drag * 8.f * walk_));
    if (Transform* t = head_.Get()) t->SetLocalRotation(math::Euler(12.f, drag * 15.f, 14.f));
    // Arms held out ahead; raised over the head for the blow.
    const float reach = -85.f - 70.f * lurch_;
    if (Transform* t = armL_.Get())
        t->SetLocalRotation(math::Euler(reach + swing * 8.f * walk_, 0.f, -6.f));
    if (Transform* t = armR_.Get())
        t->SetLocalRotation(math::Euler(reach - swing * 8.f * walk_ + 10.f, 0.f, 8.f));
}

GW_REGISTER_COMPONENT(ZombiePoser);

}  // namespace gw
