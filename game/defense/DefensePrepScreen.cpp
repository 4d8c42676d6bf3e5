#include "game/defense/DefensePrepScreen.h"

namespace gw {

// Filled in with the defense screens work.
void DefensePrepScreen::SetVisible(bool) {}
bool DefensePrepScreen::IsVisible() const {
    return false;
}

GW_REGISTER_COMPONENT(DefensePrepScreen);

}  // namespace gw
