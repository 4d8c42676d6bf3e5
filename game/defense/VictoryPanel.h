#pragma once
// The panel of a won night: its continue button begins the next day.
#include "engine/core/GameObject.h"
#include "engine/ui/Event.h"
#include "game/core/SceneSingleton.h"

namespace gw {

class Button;
class CanvasGroup;

class VictoryPanel final : public Component, public SceneSingleton<VictoryPanel> {
    GW_COMPONENT(VictoryPanel)
public:
    Ref<CanvasGroup> panel;
    Ref<Button> continueButton;

    void Visit(FieldVisitor& v) override;
    void Awake() override;

    /// Shown: the defense HUD hidden and the battle music stopped.
    void Show(bool isActive);
    bool IsShown() const;
    void Continue();

    /// The night is over: the next morning should begin.
    ui::Event<> MorningRequested;
};

}  // namespace gw
