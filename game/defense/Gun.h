#pragma once
// A weapon of the defense: each shot takes a projectile from the pool, points it from the
// next muzzle at what the player aims at, launches it and kicks the camera.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/DelayTimer.h"
#include "engine/physics/Physics.h"
#include "game/inspection/NamedClip.h"
#include "game/inspection/Tool.h"

namespace gw {

class Gun : public Tool {
    GW_COMPONENT(Gun)
public:
    // Scene settings.
    float fireInterval = 0.2f;
    float projectilePower = 10.f;
    int projectileType = 0;
    std::string projectileTemplate;
    std::vector<Ref<Transform>> muzzles;
    float aimRange = 100.f;
    std::uint32_t aimMask = kAllLayers;
    float recoil = 2.f;
    float shakeMagnitude = 0.2f;
    float shakeDuration = 0.05f;
    float shakeFrequency = 0.2f;
    bool automatic = false;
    NamedClip fireClip;

    // State.
    bool triggerHeld = false;
    float lastShotTime = 0.f;
    int muzzleIndex = 0;

    void Visit(FieldVisitor& v) override;
    void Update() override;

    bool CanUse() override;
    void UseStart() override;
    void UseEnd() override;
    /// One shot.
    virtual void Fire();

protected:
    // The rounds of the weapons fed from a magazine (the magazine guns, the rotary gun).
    /// Shows `current` of `magazineSize` rounds on the HUD.
    void RaiseAmmo(int current, int magazineSize);
    /// A round spent by the shot just fired, shown; true when the magazine is now empty.
    bool SpendRound(int& ammo, int magazineSize);
    /// `reloading` for reloadTime, then a full magazine, shown.
    void StartReload(float reloadTime, bool& reloading, int& ammo, int magazineSize);
    void CancelReload() { DelayTimer::Cancel(reloadTimer_); }

private:
    TimerHandle reloadTimer_ = 0;
};

}  // namespace gw
