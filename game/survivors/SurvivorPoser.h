#pragma once
// Poses a survivor's procedural skeleton from its animator parameters: the walk cycle from
// "Speed", head movement from "LookHor"/"LookVer", brows from "BrowHor"/"BrowVer", blinks on
// "CloseEye", a nod while "Speak", a slump while "Sad", a hunch, a sway, arms out and lunges once
// "Zombie" with "Attack". Playback speed 0 holds the pose; a disabled animator leaves the body to
// physics.
#include "engine/core/GameObject.h"

namespace gw {

class Animator;

class SurvivorPoser final : public Component {
    GW_COMPONENT(SurvivorPoser)
public:
    void Awake() override;
    void Update() override;

    /// 0 (open) .. 1 (closed): how far the eyelids are shut now.
    float lidClosure() const { return lid_; }

private:
    Transform* Bone(const char* path) const;

    Ref<Animator> animator_;
    Ref<Transform> hips_, spine_, chest_, neck_, head_;
    Ref<Transform> shoulderL_, shoulderR_, hipL_, hipR_;
    Ref<Transform> browL_, browR_, lidL_, lidR_;
    Vector3 hipsRest_{0}, browLRest_{0}, browRRest_{0};
    float phase_ = 0.f;
    float walk_ = 0.f;
    float sad_ = 0.f;
    float zombie_ = 0.f;
    float talk_ = 0.f;
    float lid_ = 0.f;
    float blinkLeft_ = 0.f;
    float attackLeft_ = 0.f;
    float clock_ = 0.f;
};

}  // namespace gw
