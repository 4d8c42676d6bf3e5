#include "game/ui/HintPanel.h"

namespace gw {

// Filled in with the HUD work.
void HintPanel::ShowHint(const SpeechLine&, bool) {}
void HintPanel::HideHint() {}

GW_REGISTER_COMPONENT(HintPanel);

}  // namespace gw
