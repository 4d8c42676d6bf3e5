// The defense HUD's view of the weapons and the support counts, kept apart so the HUD builds
// before the equipment does.
#include "game/ui/DefenseHud.h"
#include "game/ui/WeaponSlotButton.h"

#if __has_include("game/inspection/Tool.h")
#include "game/inspection/Tool.h"
#define GW_HAVE_TOOL 1
#endif

namespace gw {

void DefenseHud::ShowToolInSlot(int index, Tool* weapon) {
    const int slot = index - kFirstWeapon;
    if (slot < 0 || slot >= static_cast<int>(weaponSlots.size())) return;
    WeaponSlotButton* button = weaponSlots[static_cast<std::size_t>(slot)].Get();
    if (!button || !weapon) return;
    button->ShowTool(weapon);
#ifdef GW_HAVE_TOOL
    Ref<DefenseHud> self(this);
    weapon->ammoChanged = [self](int s, int bullet, int maxBullet) {
        if (DefenseHud* hud = self.Get()) hud->ShowAmmo(s, bullet, maxBullet);
    };
#endif
}

void DefenseHud::SubscribeSupportCounts() {}

}  // namespace gw
