#pragma once
// The one-time upgrades page of the tablet: a list of offers and the details of the one
// selected, with its price and a buy button.
#include <vector>

#include "engine/core/GameObject.h"
#include "game/ui/TabPage.h"

namespace gw {

class Button;
class Text;
class UpgradeOffer;

class UpgradesPage final : public TabPage {
    GW_COMPONENT(UpgradesPage)
public:
    // Scene settings.
    std::vector<Ref<UpgradeOffer>> offers;
    Ref<CanvasGroup> detailPanel;
    Ref<Text> offerNameText;
    Ref<Text> offerDescriptionText;
    Ref<GameObject> buyableMark;
    Ref<GameObject> boughtMark;
    Ref<Text> offerPriceText;
    Ref<Button> buyButton;

    // Runtime state.
    Ref<UpgradeOffer> selectedOffer;

    void Visit(FieldVisitor& v) override;
    void Start() override;

    /// Shows the offer's details; the selected offer again closes them.
    void SelectOffer(UpgradeOffer* offer);

private:
    void RedrawMarks();
    bool setUp_ = false;
};

}  // namespace gw
