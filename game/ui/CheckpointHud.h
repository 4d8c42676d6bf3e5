#pragma once
// The checkpoint HUD: tool slots, buttons, the auto-supply toggle.
#include <string>

#include "engine/core/GameObject.h"
#include "game/core/SceneSingleton.h"
#include "game/ui/HudButtonKind.h"

namespace gw {

class CheckpointHud final : public Component, public SceneSingleton<CheckpointHud> {
    GW_COMPONENT(CheckpointHud)
public:
    /// Shows or hides one HUD button; the interact prompt also takes its text.
    void SetButtonVisible(HudButtonKind type, bool visible, const std::string& interactName = {});
    /// Hides tool-bar slot `index`.
    void HideSlot(int index);
    void SetAutoSupplyToggleVisible(bool isShow);
    /// The auto-supply label and icon in the on or off colour.
    void SetAutoSupplyColour(bool isOn);
    void SetVisible(bool isActive);
};

}  // namespace gw
