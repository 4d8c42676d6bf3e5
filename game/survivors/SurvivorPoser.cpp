#include "game/survivors/SurvivorPoser.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "game/survivors/SurvivorAnimParams.h"

namespace gw {

namespace {

constexpr float kStride = 1.7f;    // walk cycles a second at full speed
constexpr float kLegSwing = 28.f;  // degrees
constexpr float kArmSwing = 22.f;
constexpr float kArmHang = 8.f;  // degrees out from the side, clear of the top
constexpr float kBlinkTime = 0.14f;
constexpr float kAttackTime = 0.6f;
constexpr float kBlend = 6.f;  // how fast moods blend in, per second

float Approach(float value, float target, float dt) {
    return value + (target - value) * math::Clamp01(dt * kBlend);
}

}  // namespace

Transform* SurvivorPoser::Bone(const char* path) const {
    return transform()->Find(path);
}

void SurvivorPoser::Awake() {
    animator_ = GetComponent<Animator>();
    hips_ = Bone("Skeleton/Hips");
    spine_ = Bone("Skeleton/Hips/Spine");
    chest_ = Bone("Skeleton/Hips/Spine/Chest");
    neck_ = Bone("Skeleton/Hips/Spine/Chest/Neck");
    head_ = Bone("Skeleton/Hips/Spine/Chest/Neck/HeadBone");
    shoulderL_ = Bone("Skeleton/Hips/Spine/Chest/ShoulderL");
    shoulderR_ = Bone("Skeleton/Hips/Spine/Chest/ShoulderR");
    hipL_ = Bone("Skeleton/Hips/HipL");
    hipR_ = Bone("Skeleton/Hips/HipR");
    browL_ = Bone("Skeleton/Hips/Spine/Chest/Neck/HeadBone/BrowL");
    browR_ = Bone("Skeleton/Hips/Spine/Chest/Neck/HeadBone/BrowR");
    lidL_ = Bone("Skeleton/Hips/Spine/Chest/Neck/HeadBone/LidL");
    lidR_ = Bone("Skeleton/Hips/Spine/Chest/Neck/HeadBone/LidR");
    if (hips_) hipsRest_ = hips_->localPosition();
    if (browL_) browLRest_ = browL_->localPosition();
    if (browR_) browRRest_ = browR_->localPosition();
}

void SurvivorPoser::Update() {
    Animator* a = animator_.Get();
    if (!a || !a->enabled()) return;  // a dead body is the physics' now
    const float dt = Time::deltaTime() * a->speed;
    if (dt <= 0.f) return;
    using namespace survivor_anim;
    clock_ += dt;

    walk_ = Approach(walk_, math::Clamp01(a->GetFloat(kSpeed)), dt);
    sad_ = Approach(sad_, a->GetBool(kSad) ? 1.f : 0.f, dt);
    zombie_ = Approach(zombie_, a->GetBool(kZombie) ? 1.f : 0.f, dt);
    talk_ = Approach(talk_, a->GetBool(kSpeak) ? 1.f : 0.f, dt);
    phase_ += dt * kStride * 2.f * math::kPi * walk_;
    if (a->ConsumeTrigger(kCloseEye)) blinkLeft_ = kBlinkTime;
    if (a->ConsumeTrigger(kAttack)) attackLeft_ = kAttackTime;
    blinkLeft_ = std::max(0.f, blinkLeft_ - dt);
    attackLeft_ = std::max(0.f, attackLeft_ - dt);
    lid_ = blinkLeft_ > 0.f ? 1.f : 0.f;

    const float swing = std::sin(phase_);
    const float attack =
        attackLeft_ > 0.f ? std::sin((1.f - attackLeft_ / kAttackTime) * math::kPi) : 0.f;
    // A turned survivor sways from foot to foot, bent and sunk at the knees.
    const float sway = std::sin(clock_ * 1.7f) * zombie_;
    if (Transform* t = hips_.Get()) {
        t->SetLocalPosition(hipsRest_ +
                            Vector3(sway * 0.03f,
                                    std::fabs(std::cos(phase_)) * 0.025f * walk_ +
                                        std::sin(clock_ * 1.3f) * 0.003f - 0.05f * zombie_,
                                    0.f));
        t->SetLocalRotation(math::Euler(0.f, sway * 6.f, sway * 5.f));
    }
    if (Transform* t = hipL_.Get())
        t->SetLocalRotation(math::Euler(swing * kLegSwing * walk_, 0.f, 0.f));
    if (Transform* t = hipR_.Get())
        t->SetLocalRotation(math::Euler(-swing * kLegSwing * walk_, 0.f, 0.f));

    // Arms: swing while walking, hang lower when sad, reach forward when turned.
    const float reach = -80.f * zombie_ - 30.f * attack;
    if (Transform* t = shoulderL_.Get())
        t->SetLocalRotation(
            math::Euler(-swing * kArmSwing * walk_ + reach, 0.f, -kArmHang + 3.f * sad_));
    if (Transform* t = shoulderR_.Get())
        t->SetLocalRotation(
            math::Euler(swing * kArmSwing * walk_ + reach, 0.f, kArmHang - 3.f * sad_));

    if (Transform* t = chest_.Get())
        t->SetLocalRotation(
            math::Euler(8.f * sad_ + 24.f * zombie_ + 10.f * attack, 0.f, -sway * 4.f));
    const float nod = talk_ * std::sin(clock_ * 9.f) * 3.f;
    const float lookH = a->GetFloat(kLookHor);
    const float lookV = a->GetFloat(kLookVer);
    if (Transform* t = head_.Get())
        t->SetLocalRotation(math::Euler(-lookV * 10.f + 15.f * sad_ + nod - 8.f * zombie_,
                                        lookH * 25.f, 6.f * zombie_ + sway * 8.f));

    const float browH = a->GetFloat(kBrowHor);
    const float browV = a->GetFloat(kBrowVer);
    if (Transform* t = browL_.Get()) {
        t->SetLocalPosition(browLRest_ + Vector3(0.f, browV * 0.008f, 0.f));
        t->SetLocalRotation(math::Euler(0.f, 0.f, -browH * 12.f));
    }
    if (Transform* t = browR_.Get()) {
        t->SetLocalPosition(browRRest_ + Vector3(0.f, browV * 0.008f, 0.f));
        t->SetLocalRotation(math::Euler(0.f, 0.f, browH * 12.f));
    }
    const Vector3 lidScale = lid_ > 0.f ? Vector3(1.f) : Vector3(0.f);
    if (Transform* t = lidL_.Get()) t->SetLocalScale(lidScale);
    if (Transform* t = lidR_.Get()) t->SetLocalScale(lidScale);
}

GW_REGISTER_COMPONENT(SurvivorPoser);

}  // namespace gw
