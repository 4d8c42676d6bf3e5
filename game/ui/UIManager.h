#pragma once
// The tablet window: its tabs and pages.
#include <string>

#include "engine/core/GameObject.h"
#include "game/core/SceneSingleton.h"

namespace gw {

class UIManager final : public Component, public SceneSingleton<UIManager> {
    GW_COMPONENT(UIManager)
public:
    /// Tab `index` accepts clicks or not.
    void SetTabInteractable(int index, bool interactable);
    /// Tabs 0, 2, 3 and 4 not interactable (a new game).
    void LockTabs();
    /// The supplies page shows whether automatic supply is on.
    void SetAutoSupplyHighlight(bool isOn);
};

}  // namespace gw
