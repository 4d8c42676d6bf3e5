/*
 * Sells a pack of test kits, either from the window's own button or straight from the tablet menu.
 * Both paths meet in Buy, which checks the balance, books the cost and hands the kits to the tool
 * belt. They differ in how a shortage shows: the button gives a message, the menu request opens
 * this window.
 */
#include "game/base/TestKitOfferWindow.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/base/ShopSound.h"
#include "game/core/GameDataManager.h"
#include "game/core/GameUtils.h"
#include "game/ui/HintPanel.h"
#include "game/ui/TabletMenu.h"
#include "game/ui/ToolBelt.h"

namespace gw {

void TestKitOfferWindow::Visit(FieldVisitor& v) {
    GW_FIELD(v, panel);
    GW_FIELD(v, closeButton);
    GW_FIELD(v, testKitButton);
}

void TestKitOfferWindow::Start() {
    // A second run would add the listeners again, and one press would then buy twice.
    if (setUp_) return;
    setUp_ = true;
    if (Button* b = closeButton.Get())
        b->onClick.AddListener(this, [this] {
            PlayButtonClick();
            SetVisible(false);
        });
    if (Button* b = testKitButton.Get()) b->onClick.AddListener(this, [this] { BuyTestKits(); });
    if (TabletMenu* menu = TabletMenu::Instance()) {
        menu->OffersRequested.AddListener(this, [this] { SetVisible(true); });
        // Short of the price the window opens instead of a message.
        menu->TestKitsRequested.AddListener(this, [this] {
            if (!Buy()) SetVisible(true);
        });
    }
}

void TestKitOfferWindow::SetVisible(bool isActive) {
    if (CanvasGroup* g = panel.Get()) g->SetShown(isActive);
}

bool TestKitOfferWindow::IsVisible() const {
    const CanvasGroup* g = panel.Get();
    return g && g->IsShown();
}

void TestKitOfferWindow::BuyTestKits() {
    PlayButtonClick();
    if (Buy()) return;
    if (HintPanel* hints = HintPanel::Instance())
        hints->ShowMessage(GameUtils::Localize("NOT_ENOUGH_MONEY"), kMessageTime);
}

bool TestKitOfferWindow::Buy() {
    GameDataManager* data = GameDataManager::Instance();
    // Checked before anything is booked, so a refusal costs nothing: a balance of 5000 passes and
    // leaves 0, 4999 is refused.
    if (!data || data->Money() < kPrice) return false;
    data->BookMoney(LedgerCategory::ResourcesCost, -kPrice, 1);
    if (ToolBelt* belt = SceneSingleton<ToolBelt>::Instance())
        belt->AddBoughtTestKits(kKitsPerOffer);
    return true;
}

GW_REGISTER_COMPONENT(TestKitOfferWindow);

}  // namespace gw
