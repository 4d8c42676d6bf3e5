#pragma once
// The boot scene's starter: loads the main menu as soon as it starts.
#include "engine/core/GameObject.h"

namespace gw {

class BootStarter final : public Component {
    GW_COMPONENT(BootStarter)
public:
    static constexpr const char* kMainMenuScene = "MainMenuScene";
    void Start() override;
};

}  // namespace gw
