#include "game/ui/CheckpointHud.h"

namespace gw {

// Filled in with the HUD work.
void CheckpointHud::SetButtonVisible(HudButtonKind, bool, const std::string&) {}
void CheckpointHud::HideSlot(int) {}
void CheckpointHud::SetAutoSupplyToggleVisible(bool) {}
void CheckpointHud::SetAutoSupplyColour(bool) {}
void CheckpointHud::SetVisible(bool) {}

GW_REGISTER_COMPONENT(CheckpointHud);

}  // namespace gw
