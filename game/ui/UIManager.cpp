#include "game/ui/UIManager.h"

namespace gw {

// Filled in with the tablet window work.
void UIManager::SetTabInteractable(int, bool) {}
void UIManager::LockTabs() {}
void UIManager::SetAutoSupplyHighlight(bool) {}

GW_REGISTER_COMPONENT(UIManager);

}  // namespace gw
