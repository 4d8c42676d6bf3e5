#pragma once
// The screen where the player orders support before a night defense.
#include <string>

#include "engine/core/GameObject.h"
#include "game/core/SceneSingleton.h"

namespace gw {

class DefensePrepScreen final : public Component, public SceneSingleton<DefensePrepScreen> {
    GW_COMPONENT(DefensePrepScreen)
public:
    void SetVisible(bool isActive);
    bool IsVisible() const;
};

}  // namespace gw
