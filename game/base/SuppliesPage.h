#pragma once
// The supplies page of the tablet. Its figures view shows the base's figures and the base
// menu (the buildings by group, each group with the mark of its shop entry); its order view
// orders provision, medkit and fuel crates, which are delivered to the three shelves. It
// also switches automatic supply. On day 3 the tutorial pointer walks the player through a
// first order.
#include <functional>
#include <vector>

#include "engine/core/DelayTimer.h"
#include "engine/core/GameObject.h"
#include "game/ui/TabPage.h"

namespace gw {

class BaseManager;
class Button;
class Image;
class ShopEntryMark;
class SupplyOrderButton;
class Text;

class SuppliesPage final : public TabPage {
    GW_COMPONENT(SuppliesPage)
public:
    static constexpr int kProvisionPrice = 80;
    static constexpr int kMedkitPrice = 200;
    static constexpr int kFuelPrice = 60;
    static constexpr float kMessageTime = 3.f;
    static constexpr float kPointerDelay = 0.1f;
    static constexpr float kButtonPointerSize = 90.f;
    /// A need the stores do not cover: a red light enough to read on the shop's dark panels.
    static constexpr Color kShortColour{1.f, 0.48f, 0.42f, 1.f};

    // Scene settings: the base summary.
    Ref<Text> residentsText, healthyText, weakenedText, bedsText, provisionCapacityText,
        powerUseText, powerOutputText, fuelStoredText, fuelNeedText, provisionsStoredText,
        foodNeedText, medkitsStoredText, medkitNeedText;
    Ref<Button> orderButton;
    Ref<Button> buyButton;
    Ref<Button> backButton;
    Ref<Text> totalText;
    Ref<CanvasGroup> figuresView;
    Ref<CanvasGroup> orderView;
    Ref<SupplyOrderButton> firstOrderRow;
    Ref<Button> autoSupplyButton;
    Ref<Image> autoSupplyIcon;
    Ref<Text> autoSupplyLabel;
    Ref<GameObject> autoSupplyPriceTag;
    Color autoSupplyOnColour{0, 1, 0, 1};
    Color autoSupplyOffColour{1, 0, 0, 1};

    // The current order.
    int provisionCount = 0;
    int medkitCount = 0;
    int fuelCount = 0;
    int orderTotal = 0;

    // Scene settings: the figures by building group, and the entry marks.
    Ref<Text> firstGroupBedsText, firstGroupPowerText, secondGroupBedsText, secondGroupPowerText,
        storageACapacityText, storageAStockText, storageAPowerText, generatorFuelText,
        generatorOutputText, storageBLevelText, storageBStockText, storageBPowerText,
        defensePowerText;
    std::vector<Ref<ShopEntryMark>> entryMarks;
    Color connectedColour{0.45f, 0.85f, 0.35f, 1.f};
    Color disconnectedColour{0.9f, 0.3f, 0.2f, 1.f};

    void Visit(FieldVisitor& v) override;
    void Start() override;
    void OnDestroy() override;

    void SetShown(bool isActive) override;
    /// An order row changed its count: 0 provisions, 1 medkits, 2 fuel.
    void SetOrderCount(int type, int count);
    /// Books the order and has it delivered; short of money, a message instead.
    void Buy();
    /// Marks every shop entry locked, connected or disconnected by the three id lists.
    void ApplyConnectionStates(const std::vector<int>& lock, const std::vector<int>& connect,
                               const std::vector<int>& disconnect);
    void SetAutoSupplyColour(bool isOn);
    /// Day-3 tutorial: the pointer moves on to the buy button.
    void PointAtBuy();
    void ShowOrderView(bool order);

private:
    void Subscribe(BaseManager* base);
    void StartShopTutorial();
    void After(float seconds, std::function<void()> action);
    bool setUp_ = false;
    bool tutorialStarted_ = false;
    std::vector<TimerHandle> timers_;
};

}  // namespace gw
