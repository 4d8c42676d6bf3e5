#include "game/player/PlayerController.h"

namespace gw {

// Filled in with the player movement work.
void PlayerController::SetControlEnabled(bool) {}

GW_REGISTER_COMPONENT(PlayerController);

}  // namespace gw
