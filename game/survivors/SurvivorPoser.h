#pragma once
// Poses a survivor's procedural skeleton from its animator parameters: the walk cycle from
// "Speed", head movement from "LookHor"/"LookVer", brows from "BrowHor"/"BrowVer", blinks on
// "CloseEye", a nod while "Speak", a slump while "Sad", a hunch, a sway, arms out and lunges once
// "Zombie" with "Attack", seated on "Sit" and hands raised on "HandsUp". A survivor standing
// still at a PoseSpot takes the spot's pose by itself (a seat turns it round and sits it down
// on the seat). Playback speed 0 holds the pose; a disabled animator leaves the body to physics.
#include "engine/core/GameObject.h"
#include "game/survivors/PoseSpot.h"

namespace gw {

class Animator;

class SurvivorPoser final : public Component {
    GW_COMPONENT(SurvivorPoser)
public:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// 0 (open) .. 1 (closed): how far the eyelids are shut now.
    float lidClosure() const { return lid_; }
    /// 0 (standing) .. 1 (seated) and 0 .. 1 (hands up): how far the pose is taken now.
    float seated() const { return sit_; }
    float handsRaised() const { return handsUp_; }
    /// The spot whose pose this survivor holds, or null.
    PoseSpot* spot() const { return spot_.Get(); }

private:
    Transform* Bone(const char* path) const;
    /// Takes or lets go of a pose spot as the survivor stands still or moves.
    void FollowSpot(bool still, float dt);
    void LetGoOfSpot();

    Ref<Animator> animator_;
    Ref<Transform> hips_, spine_, chest_, neck_, head_;
    Ref<Transform> shoulderL_, shoulderR_, hipL_, hipR_, kneeL_, kneeR_, skeleton_, skirt_;
    Ref<PoseSpot> spot_;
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
    float sit_ = 0.f;
    float handsUp_ = 0.f;
    float stillFor_ = 0.f;
};

}  // namespace gw
