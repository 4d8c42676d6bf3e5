#pragma once
// Poses a zombie's procedural skeleton from its animator: a shambling, dragging walk from
// "Speed", and while "Attack" holds, a looping two-arm blow whose moment of impact is the
// animation's event: it calls the zombie's AttackHit once per loop.
#include "engine/core/GameObject.h"

namespace gw {

class Animator;
class Zombie;

class ZombiePoser final : public Component {
    GW_COMPONENT(ZombiePoser)
public:
    /// One attack loop, seconds; the blow falls at kBlowAt of it.
    static constexpr float kAttackLoop = 1.2f;
    static constexpr float kBlowAt = 0.55f;

    void Awake() override;
    void Update() override;

    /// Blows struck since the zombie was made (tests, automation).
    int blows() const { return blows_; }

private:
    Ref<Animator> animator_;
    Ref<Zombie> zombie_;
    Ref<Transform> hips_, chest_, head_, armL_, armR_, legL_, legR_;
    float phase_ = 0.f;
    float walk_ = 0.f;
    float attackTime_ = -1.f;  // seconds into the current attack loop; < 0 when not attacking
    float lurch_ = 0.f;
    int blows_ = 0;
};

}  // namespace gw
