#pragma once
// The small window of the on-screen menu that sells ten rapid test kits at a time.
#include "engine/core/GameObject.h"
#include "game/core/SceneSingleton.h"

namespace gw {

class Button;
class CanvasGroup;

class TestKitOfferWindow final : public Component, public SceneSingleton<TestKitOfferWindow> {
    GW_COMPONENT(TestKitOfferWindow)
public:
    static constexpr int kPrice = 5000;
    static constexpr int kKitsPerOffer = 10;
    static constexpr float kMessageTime = 3.f;

    Ref<CanvasGroup> panel;
    Ref<Button> closeButton;
    Ref<Button> testKitButton;

    void Visit(FieldVisitor& v) override;
    void Start() override;

    void SetVisible(bool isActive);
    bool IsVisible() const;
    /// Ten kits for 5000 (exactly 5000 is enough), else "NOT_ENOUGH_MONEY".
    void BuyTestKits();
    /// Without a sound or message: with money of at least the price, books it and adds the
    /// kits (false, and nothing booked, when the money is short).
    bool Buy();

private:
    bool setUp_ = false;
};

}  // namespace gw
