/*
 * Adds a magazine to Gun: Fire spends a round after each shot, the last one starts Reload, and
 * `reloading` blocks CanUse until the timer refills the count.
 */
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
    CancelReload();
}

bool MagazineGun::CanUse() {
    return Gun::CanUse() && !reloading;
}

void MagazineGun::Equip() {
    Gun::Equip();
    RaiseAmmo(ammo, magazineSize);
}

void MagazineGun::Fire() {
    Gun::Fire();
    if (SpendRound(ammo, magazineSize)) Reload();
}

void MagazineGun::Reload() {
    // A second request during a reload would replay the clip and restart the wait.
    if (reloading) return;
    if (AudioSource* source = audioSource.Get())
        if (const AudioClipPtr& clip = reloadClip.Get()) source->PlayOneShot(clip);
    StartReload(reloadTime, reloading, ammo, magazineSize);
}

GW_REGISTER_COMPONENT(MagazineGun);
GW_REGISTER_COMPONENT(SingleShotLauncher);

}  // namespace gw
