#pragma once
// The editor where the player moves, sizes and fades the on-screen touch controls.
#include "engine/core/GameObject.h"
#include "game/core/SceneSingleton.h"

namespace gw {

class LayoutEditor final : public Component, public SceneSingleton<LayoutEditor> {
    GW_COMPONENT(LayoutEditor)
public:
    void SetVisible(bool isActive);
};

}  // namespace gw
