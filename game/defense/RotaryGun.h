#pragma once
// The rotary gun: holding the trigger winds the barrels up (a spin-up sound, then the spin
// loop) until they turn at full speed, then it fires every interval; letting go stops the
// firing and the barrels run down at the rate they wound up.
#include "engine/core/DelayTimer.h"
#include "game/defense/Gun.h"

namespace gw {

class AudioSource;

class RotaryGun final : public Gun {
    GW_COMPONENT(RotaryGun)
public:
    Ref<Transform> barrel;
    /// Degrees per second at full spin, and the wind-up and run-down rate per second.
    float spinTarget = 720.f;
    float spinAcceleration = 720.f;
    int ammo = 100;
    int magazineSize = 100;
    float reloadTime = 3.f;
    Ref<AudioSource> spinLoopSource;
    NamedClip spinUpClip;
    NamedClip stopClip;

    float spin = 0.f;
    bool spunUp = false;
    bool reloading = false;
    bool spinningUp = false;

    void Visit(FieldVisitor& v) override;
    void OnDestroy() override;
    void Update() override;

    bool CanUse() override;
    void UseStart() override;
    void UseEnd() override;
    void Equip() override;
    void Reload() override;

    bool SpinUpPending() const { return DelayTimer::IsPending(spinUpTimer_); }

private:
    void StopFiringSound();
    void PlayOneShot(NamedClip& clip);
    TimerHandle spinUpTimer_ = 0;
};

}  // namespace gw
