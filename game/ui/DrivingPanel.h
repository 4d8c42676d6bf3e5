#pragma once
// The controls shown while the player sits on the supply trolley.
#include "engine/core/GameObject.h"
#include "game/core/SceneSingleton.h"

namespace gw {

class CanvasGroup;

class DrivingPanel final : public Component, public SceneSingleton<DrivingPanel> {
    GW_COMPONENT(DrivingPanel)
public:
    Ref<CanvasGroup> panel;

    void Visit(FieldVisitor& v) override;
    void SetVisible(bool isActive);
    bool IsVisible() const;
};

}  // namespace gw
