#include "game/inspection/EquipmentManager.h"

namespace gw {

// Filled in with the tools and equipment work.
void EquipmentManager::SelectTool(int) {}
void EquipmentManager::UnlockTool(int) {}
void EquipmentManager::Load() {}
void EquipmentManager::Save() {}

GW_REGISTER_COMPONENT(EquipmentManager);

}  // namespace gw
