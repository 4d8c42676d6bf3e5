#pragma once
// The panel of a lost night: retry it (the money and supports of the preparation screen
// back), pay the penalty, or give up.
#include "engine/core/GameObject.h"
#include "engine/ui/Event.h"
#include "game/core/SceneSingleton.h"

namespace gw {

class Button;
class CanvasGroup;
class Text;

class DefeatPanel final : public Component, public SceneSingleton<DefeatPanel> {
    GW_COMPONENT(DefeatPanel)
public:
    /// Penalty per resident (attack night) or per evacuee (convoy).
    static constexpr int kPenaltyPerHead = 200;

    Ref<CanvasGroup> panel;
    Ref<Button> retryButton;
    Ref<Button> payButton;
    Ref<Button> giveUpButton;
    Ref<Text> penaltyText;
    int penalty = 0;

    void Visit(FieldVisitor& v) override;
    void Awake() override;

    /// Shown: the defense HUD hidden, the music stopped, the penalty worked out.
    void Show(bool isActive);
    bool IsShown() const;
    void Retry();
    void Pay();
    void GiveUp();

    /// The night is over (paid or given up): the next morning should begin.
    ui::Event<> MorningRequested;
    /// A retried attack night starts over from the day's view: the player where the day began
    /// and the defense computer armed.
    ui::Event<> AttackRetried;
};

}  // namespace gw
