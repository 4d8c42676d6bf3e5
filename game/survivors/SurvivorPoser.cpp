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
constexpr float kArmHang = 9.f;           // degrees out from the side, clear of the top
constexpr float kSeatedThigh = -82.f;     // thighs forward, a little under level
constexpr float kStillBeforePose = 0.6f;  // seconds standing still before sitting down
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
    kneeL_ = Bone("Skeleton/Hips/HipL/KneeL");
    kneeR_ = Bone("Skeleton/Hips/HipR/KneeR");
    skeleton_ = Bone("Skeleton");
    skirt_ = Bone("Skeleton/Hips/Skirt");
    browL_ = Bone("Skeleton/Hips/Spine/Chest/Neck/HeadBone/BrowL");
    browR_ = Bone("Skeleton/Hips/Spine/Chest/Neck/HeadBone/BrowR");
    lidL_ = Bone("Skeleton/Hips/Spine/Chest/Neck/HeadBone/LidL");
    lidR_ = Bone("Skeleton/Hips/Spine/Chest/Neck/HeadBone/LidR");
    if (hips_) hipsRest_ = hips_->localPosition();
    if (browL_) browLRest_ = browL_->localPosition();
    if (browR_) browRRest_ = browR_->localPosition();
}

void SurvivorPoser::OnDestroy() {
    LetGoOfSpot();
}

void SurvivorPoser::LetGoOfSpot() {
    if (PoseSpot* s = spot_.Get()) s->Release(this);
    spot_ = Ref<PoseSpot>();
}

void SurvivorPoser::FollowSpot(bool still, float dt) {
    stillFor_ = still ? stillFor_ + dt : 0.f;
    // Moving off, or moved away (a body carried or put somewhere else): the pose ends.
    bool away = false;
    if (const PoseSpot* s = spot_.Get()) {
        Vector3 d = s->transform()->position() - transform()->position();
        d.y = 0.f;
        away = glm::length(d) > s->radius + 0.3f;
    }
    if (!still || away) {
        LetGoOfSpot();
        return;
    }
    if (spot_.Get() || stillFor_ < kStillBeforePose) return;
    if (PoseSpot* s = PoseSpot::Nearest(transform()->position(), this)) {
        s->Take(this);
        spot_ = Ref<PoseSpot>(s);
    }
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
    // Poses: asked for, or taken at a spot while standing still (never once turned).
    FollowSpot(a->GetFloat(kSpeed) < 0.05f && walk_ < 0.1f && zombie_ < 0.05f, dt);
    const PoseSpot* spot = spot_.Get();
    const bool seat = a->GetBool(kSit) || (spot && spot->kind == PoseSpot::Seat);
    const bool hands = a->GetBool(kHandsUp) || (spot && spot->kind == PoseSpot::HandsUp);
    sit_ = Approach(sit_, seat ? 1.f : 0.f, dt);
    handsUp_ = Approach(handsUp_, hands ? 1.f : 0.f, dt);
    if (sit_ < 1e-3f) sit_ = 0.f;
    if (handsUp_ < 1e-3f) handsUp_ = 0.f;
    const float stand = 1.f - sit_;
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
    // Seated, the skeleton turns its back to the seat and moves over it (the survivor's own
    // place stays where it stood), and the hips come down onto it.
    if (Transform* t = skeleton_.Get()) {
        Vector3 at(0.f);
        Quaternion turn(1, 0, 0, 0);
        if (spot && spot->kind == PoseSpot::Seat) {
            at = transform()->InverseTransformPoint(spot->transform()->position());
            at.y = 0.f;
            const Vector3 ahead =
                transform()->InverseTransformDirection(spot->transform()->forward());
            turn = math::Euler(0.f, std::atan2(ahead.x, ahead.z) * math::kRad2Deg, 0.f);
        }
        t->SetLocalPosition(at * sit_);
        t->SetLocalRotation(glm::slerp(Quaternion(1, 0, 0, 0), turn, sit_));
    }
    if (Transform* t = hips_.Get()) {
        const float scale = skeleton_.Get() ? skeleton_->localScale().y : 1.f;
        const float seatY = (spot && spot->kind == PoseSpot::Seat ? spot->hipHeight : 0.55f) /
                            std::max(0.1f, scale);
        Vector3 p = hipsRest_ + Vector3(sway * 0.03f,
                                        std::fabs(std::cos(phase_)) * 0.025f * walk_ +
                                            std::sin(clock_ * 1.3f) * 0.003f - 0.05f * zombie_,
                                        0.f);
        p.y += (seatY - hipsRest_.y) * sit_;
        t->SetLocalPosition(p);
        t->SetLocalRotation(math::Euler(0.f, sway * 6.f * stand, sway * 5.f * stand));
    }
    // Legs: swing from the hips while walking, the knee bending as the foot comes through;
    // seated, thighs forward and shins down; turned, a little crouched.
    const float thigh = kSeatedThigh * sit_ - 8.f * zombie_;
    const float knee = -kSeatedThigh * sit_ + 14.f * zombie_;
    if (Transform* t = hipL_.Get())
        t->SetLocalRotation(math::Euler(swing * kLegSwing * walk_ * stand + thigh, 0.f, 0.f));
    if (Transform* t = hipR_.Get())
        t->SetLocalRotation(math::Euler(-swing * kLegSwing * walk_ * stand + thigh, 0.f, 0.f));
    // A seated wearer's skirt lies along the thighs, its hem at the knees, its back under
    // the seat.
    if (Transform* t = skirt_.Get()) {
        t->SetLocalRotation(math::Euler(kSeatedThigh * 0.92f * sit_, 0.f, 0.f));
        t->SetLocalScale(Vector3(1.f + 0.04f * sit_, 1.f, 1.f + 0.1f * sit_));
        t->SetLocalPosition(Vector3(0.f, -0.05f * sit_, -0.05f * sit_));
    }
    const float stepBend = 26.f * walk_ * stand;
    if (Transform* t = kneeL_.Get())
        t->SetLocalRotation(
            math::Euler(knee + stepBend * std::max(0.f, std::cos(phase_)) + 4.f * walk_, 0.f, 0.f));
    if (Transform* t = kneeR_.Get())
        t->SetLocalRotation(math::Euler(
            knee + stepBend * std::max(0.f, -std::cos(phase_)) + 4.f * walk_, 0.f, 0.f));

    // Arms: swing while walking, hang lower when sad, reach forward when turned, rest on the
    // thighs when seated, and go up over the head with the hands.
    const float reach = -80.f * zombie_ - 30.f * attack;
    const float up = handsUp_;
    const float armX = -28.f * sit_;
    if (Transform* t = shoulderL_.Get())
        t->SetLocalRotation(
            math::Euler(math::Lerp(-swing * kArmSwing * walk_ + reach + armX, -12.f, up), 0.f,
                        math::Lerp(-kArmHang + 3.f * sad_, -158.f, up)));
    if (Transform* t = shoulderR_.Get())
        t->SetLocalRotation(
            math::Euler(math::Lerp(swing * kArmSwing * walk_ + reach + armX, -12.f, up), 0.f,
                        math::Lerp(kArmHang - 3.f * sad_, 158.f, up)));

    if (Transform* t = chest_.Get())
        t->SetLocalRotation(math::Euler(8.f * sad_ + 24.f * zombie_ + 10.f * attack + 4.f * sit_,
                                        0.f, -sway * 4.f));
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
