/*
 * Ties a list of offers to one shared detail panel and one buy button. Start() hooks each offer's
 * click to SelectOffer(), which moves the selection, fills the texts and has RedrawMarks() set the
 * marks and the button. The buy click only calls TryBuy() on the offer selected at that moment;
 * the view then follows the offer's bought event, not the click.
 */
#include "game/base/UpgradesPage.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/base/ShopSound.h"
#include "game/base/UpgradeOffer.h"

namespace gw {

void UpgradesPage::Visit(FieldVisitor& v) {
    TabPage::Visit(v);
    GW_FIELD(v, offers);
    GW_FIELD(v, detailPanel);
    GW_FIELD(v, offerNameText);
    GW_FIELD(v, offerDescriptionText);
    GW_FIELD(v, buyableMark);
    GW_FIELD(v, boughtMark);
    GW_FIELD(v, offerPriceText);
    GW_FIELD(v, buyButton);
}

void UpgradesPage::Start() {
    // A second run would add every listener again, and one click would then select an offer and at
    // once deselect it.
    if (setUp_) return;
    setUp_ = true;
    for (const Ref<UpgradeOffer>& ref : offers) {
        UpgradeOffer* offer = ref.Get();
        if (!offer) continue;
        Ref<UpgradeOffer> handle(offer);
        // The offer is looked up again through the handle at click time; SelectOffer() takes a
        // null result as "close the panel".
        offer->AddClickListener([this, handle] {
            PlayButtonClick();
            SelectOffer(handle.Get());
        });
        offer->bought.AddListener(this, [this] { RedrawMarks(); });
    }
    if (Button* b = buyButton.Get())
        b->onClick.AddListener(this, [this] {
            PlayButtonClick();
            if (UpgradeOffer* offer = selectedOffer.Get()) offer->TryBuy();
        });
    if (CanvasGroup* g = detailPanel.Get()) g->SetShown(false);
}

void UpgradesPage::SelectOffer(UpgradeOffer* offer) {
    UpgradeOffer* previous = selectedOffer.Get();
    // Deselecting first serves all cases: a new offer, the same one clicked again, or null.
    if (previous) previous->Deselect();
    if (!offer || offer == previous) {
        selectedOffer.Reset();
        if (CanvasGroup* g = detailPanel.Get()) g->SetShown(false);
        return;
    }
    selectedOffer = Ref<UpgradeOffer>(offer);
    offer->Select();
    if (CanvasGroup* g = detailPanel.Get()) g->SetShown(true);
    if (Text* t = offerNameText.Get()) t->text = offer->Name();
    if (Text* t = offerDescriptionText.Get()) t->text = offer->Description();
    if (Text* t = offerPriceText.Get()) {
        std::string label = "$";
        label += std::to_string(offer->Price());
        t->text = std::move(label);
    }
    RedrawMarks();
}

void UpgradesPage::RedrawMarks() {
    const UpgradeOffer* offer = selectedOffer.Get();
    // Any offer's bought event lands here, so it may come while nothing is selected.
    if (!offer) return;
    if (GameObject* go = buyableMark.Get()) go->SetActive(!offer->IsBought());
    if (GameObject* go = boughtMark.Get()) go->SetActive(offer->IsBought());
    // A bought offer cannot be bought again: its buy button shows the bought mark and takes
    // no click.
    if (Button* b = buyButton.Get()) b->interactable = !offer->IsBought();
}

GW_REGISTER_COMPONENT(UpgradesPage);

}  // namespace gw
