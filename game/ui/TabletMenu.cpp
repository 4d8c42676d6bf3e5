#include "game/ui/TabletMenu.h"

namespace gw {

// Filled in with the tablet menu work.
void TabletMenu::SetVisible(bool) {}
void TabletMenu::HideTabletButton() {}
void TabletMenu::RevealTabletButton() {}
void TabletMenu::HideTestKitButton() {}

GW_REGISTER_COMPONENT(TabletMenu);

}  // namespace gw
