#pragma once
// The on-screen menu in a corner of the working day: settings, the tablet, the test-kit
// offers and a direct test-kit refill.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Event.h"
#include "game/core/SceneSingleton.h"

namespace gw {

class Button;
class CanvasGroup;

class TabletMenu final : public Component, public SceneSingleton<TabletMenu> {
    GW_COMPONENT(TabletMenu)
public:
    // Scene settings.
    Ref<CanvasGroup> panel;
    Ref<Button> settingsButton;
    Ref<Button> tabletButton;
    Ref<Button> offerButton;
    Ref<Button> testKitButton;

    /// The offer button: the offer window opens.
    ui::Event<> OffersRequested;
    /// The test-kit button: ten kits are bought, or the offer window opens when the money is
    /// short.
    ui::Event<> TestKitsRequested;

    void Visit(FieldVisitor& v) override;
    void Awake() override;

    void SetVisible(bool isActive);
    bool IsVisible() const;
    void HideTabletButton();
    /// Shows the tablet button with a pointer hint.
    void RevealTabletButton();
    void ShowTestKitButton();
    void HideTestKitButton();

    void OpenSettings();
    /// "TabletSelect", then the tablet opens.
    void OpenTablet();
    void OpenOffers();
    /// Buys 10 kits for 5000 when affordable, else opens the offer window.
    void BuyTestKits();
};

}  // namespace gw
