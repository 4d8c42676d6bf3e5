#include "game/defense/MagazineGun.h"

#include "engine/audio/AudioSource.h"

namespace gw {

void MagazineGun::Visit(FieldVisitor& v) {
    Gun::Visit(v);
    GW_FIELD(v, ammo);
    GW_FIELD(v, magazineSize);
    GW_FIELD(v, reloadTime);
}

void MagazineGun::OnDestroy() {
    DelayTimer::Cancel(reloadTimer_);
}

bool MagazineGun::CanUse() {
    return Gun::CanUse() && !reloading;
}

void MagazineGun::RaiseAmmo(int current) {
    if (ammoChanged) ammoChanged(slotIndex, current, magazineSize);
}

void MagazineGun::Equip() {
    Gun::Equip();
    RaiseAmmo(ammo);
}

void MagazineGun::Fire() {
    Gun::Fire();
    --ammo;
    RaiseAmmo(ammo);
    if (ammo <= 0) Reload();
}

void MagazineGun::Reload() {
    if (reloading) return;
    reloading = true;
    if (AudioSource* source = audioSource.Get())
        if (const AudioClipPtr& clip = reloadClip.Get()) source->PlayOneShot(clip);
    reloadTimer_ = DelayTimer::Register(
        reloadTime,
        [this] {
            reloading = false;
            ammo = magazineSize;
            RaiseAmmo(magazineSize);
        },
        {}, false, false, this);
}

GW_REGISTER_COMPONENT(MagazineGun);
GW_REGISTER_COMPONENT(SingleShotLauncher);

}  // namespace gw
