#pragma once
// The hand-held tools, the held tool and the support consumables.
#include <string>

#include "engine/core/GameObject.h"
#include "game/core/SceneSingleton.h"

namespace gw {

class EquipmentManager final : public Component, public SceneSingleton<EquipmentManager> {
    GW_COMPONENT(EquipmentManager)
public:
    std::string saveKey = "Equipment";

    /// Switches the held tool; -1 puts away whatever is held.
    void SelectTool(int index);
    /// Makes tool-bar slot `index` usable.
    void UnlockTool(int index);
    /// Reads its save entry (counters 0 when absent).
    void Load();
    /// Writes its save entry.
    void Save();
};

}  // namespace gw
