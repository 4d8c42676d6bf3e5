#pragma once
// The on-screen menu: tablet button, test-kit refill button.
#include <string>

#include "engine/core/GameObject.h"
#include "game/core/SceneSingleton.h"

namespace gw {

class TabletMenu final : public Component, public SceneSingleton<TabletMenu> {
    GW_COMPONENT(TabletMenu)
public:
    void SetVisible(bool isActive);
    void HideTabletButton();
    /// Shows the tablet button with a pointer hint.
    void RevealTabletButton();
    void HideTestKitButton();
};

}  // namespace gw
