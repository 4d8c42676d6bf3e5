#pragma once
// The screen before a night defense: the player orders support consumables and starts the
// defense (the gate on attack nights, the convoy escort on evacuation days).
#include <array>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/SceneSingleton.h"
#include "game/inspection/SupportKind.h"

namespace gw {

class Button;
class CanvasGroup;
class SupportOrderRow;
class Text;

class DefensePrepScreen final : public Component, public SceneSingleton<DefensePrepScreen> {
    GW_COMPONENT(DefensePrepScreen)
public:
    /// Prices per unit, by SupportKind.
    static constexpr std::array<int, kSupportKindCount> kPrices{300, 200, 500};

    // Scene settings.
    Ref<CanvasGroup> panel;
    std::vector<Ref<SupportOrderRow>> rows;
    /// By row: the mark that shows once the one-time upgrade selling that support is bought
    /// (the upgrades page lives in another part of the scene, so the scene hands it over here).
    std::vector<Ref<GameObject>> unlockItems;
    Ref<Button> startButton;
    Ref<Text> totalText;

    void Visit(FieldVisitor& v) override;
    void Awake() override;

    void SetVisible(bool isActive);
    bool IsVisible() const;
    /// The start button: the money test, then the defense.
    void TryStart();
    /// Books the order when isSuccess, switches to the defense view and starts the night.
    void StartDefense(bool isSuccess);
    void OrderChanged(int index, int count);

    int Total() const { return total_; }
    const std::array<int, kSupportKindCount>& Orders() const { return orders_; }

private:
    void ShowTotal();
    std::array<int, kSupportKindCount> orders_{};
    int total_ = 0;
};

}  // namespace gw
