#pragma once
// A gun fed from a magazine: it reloads by itself after the last round and on the reload
// button at any count; the HUD follows the rounds left.
#include "game/defense/Gun.h"

namespace gw {

class MagazineGun : public Gun {
    GW_COMPONENT(MagazineGun)
public:
    int ammo = 8;
    int magazineSize = 8;
    float reloadTime = 3.f;
    bool reloading = false;

    void Visit(FieldVisitor& v) override;
    void OnDestroy() override;

    bool CanUse() override;
    void Equip() override;
    void Fire() override;
    void Reload() override;

protected:
    NamedClip reloadClip{std::string("Reload")};
};

/// The launcher: one round, then a reload.
class SingleShotLauncher final : public MagazineGun {
    GW_COMPONENT(SingleShotLauncher)
public:
    SingleShotLauncher() {
        ammo = 1;
        magazineSize = 1;
    }
};

}  // namespace gw
