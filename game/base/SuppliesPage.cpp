/*
 * Drives the supplies shop: base figures, the order form with its purchase, and the day-3
 * tutorial. Start subscribes to the base manager, whose events then write the texts and colour the
 * needs by whether the stock covers them. Order counts arrive through SetOrderCount, which keeps
 * the total that Buy checks, books and has delivered. Tutorial steps run through delayed
 * callbacks, whose handles are kept so that OnDestroy can cancel them.
 */
#include "game/base/SuppliesPage.h"

#include <algorithm>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/BaseManager.h"
#include "game/base/ResidentCounts.h"
#include "game/base/ShopEntryMark.h"
#include "game/base/ShopSound.h"
#include "game/base/SupplyOrderButton.h"
#include "game/base/SupplyShelf.h"
#include "game/core/GameDataManager.h"
#include "game/core/GameUtils.h"
#include "game/days/DayManager.h"
#include "game/ui/HintPanel.h"
#include "game/ui/TutorialPointer.h"
#include "game/ui/UIManager.h"

namespace gw {

namespace {

const Color kWhite{1, 1, 1, 1};

// Texts not set in the scene are skipped, so each handler can write without checking.
void Write(const Ref<Text>& text, int value) {
    if (Text* t = text.Get()) t->text = std::to_string(value);
}

// Used for the need figures: white when the stock covers the need, the short colour otherwise.
void Colour(const Ref<Text>& text, bool covered) {
    if (Text* t = text.Get()) t->color = covered ? kWhite : SuppliesPage::kShortColour;
}

bool Has(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Gives null both for an unset button and for one without a RectTransform.
RectTransform* RectOf(const Ref<Button>& button) {
    Button* b = button.Get();
    return b ? b->GetComponent<RectTransform>() : nullptr;
}

}  // namespace

void SuppliesPage::Visit(FieldVisitor& v) {
    TabPage::Visit(v);
    GW_FIELD(v, residentsText);
    GW_FIELD(v, healthyText);
    GW_FIELD(v, weakenedText);
    GW_FIELD(v, bedsText);
    GW_FIELD(v, provisionCapacityText);
    GW_FIELD(v, powerUseText);
    GW_FIELD(v, powerOutputText);
    GW_FIELD(v, fuelStoredText);
    GW_FIELD(v, fuelNeedText);
    GW_FIELD(v, provisionsStoredText);
    GW_FIELD(v, foodNeedText);
    GW_FIELD(v, medkitsStoredText);
    GW_FIELD(v, medkitNeedText);
    GW_FIELD(v, orderButton);
    GW_FIELD(v, buyButton);
    GW_FIELD(v, backButton);
    GW_FIELD(v, totalText);
    GW_FIELD(v, figuresView);
    GW_FIELD(v, orderView);
    GW_FIELD(v, firstOrderRow);
    GW_FIELD(v, autoSupplyButton);
    GW_FIELD(v, autoSupplyIcon);
    GW_FIELD(v, autoSupplyLabel);
    GW_FIELD(v, autoSupplyPriceTag);
    GW_FIELD(v, autoSupplyOnColour);
    GW_FIELD(v, autoSupplyOffColour);
    GW_FIELD(v, firstGroupBedsText);
    GW_FIELD(v, firstGroupPowerText);
    GW_FIELD(v, secondGroupBedsText);
    GW_FIELD(v, secondGroupPowerText);
    GW_FIELD(v, storageACapacityText);
    GW_FIELD(v, storageAStockText);
    GW_FIELD(v, storageAPowerText);
    GW_FIELD(v, generatorFuelText);
    GW_FIELD(v, generatorOutputText);
    GW_FIELD(v, storageBLevelText);
    GW_FIELD(v, storageBStockText);
    GW_FIELD(v, storageBPowerText);
    GW_FIELD(v, defensePowerText);
    GW_FIELD(v, entryMarks);
    GW_FIELD(v, connectedColour);
    GW_FIELD(v, disconnectedColour);
}

void SuppliesPage::Start() {
    // A second call must not add the listeners again.
    if (setUp_) return;
    setUp_ = true;
    // The base manager has to exist by the first Start, since the guard above stops later calls
    // from subscribing.
    if (BaseManager* base = BaseManager::Existing()) Subscribe(base);
    if (Button* b = orderButton.Get())
        b->onClick.AddListener(this, [this] {
            PlayButtonClick();
            ShowOrderView(true);
        });
    if (Button* b = backButton.Get())
        b->onClick.AddListener(this, [this] {
            PlayButtonClick();
            ShowOrderView(false);
        });
    if (Button* b = buyButton.Get()) b->onClick.AddListener(this, [this] { Buy(); });
    if (Button* b = autoSupplyButton.Get())
        b->onClick.AddListener(this, [] {
            // The press changes only the shared setting; recolouring is left to the
            // AutoSupplyChanged listener added below.
            PlayButtonClick();
            GameUtils::SetAutoSupplyEnabled(!GameUtils::AutoSupplyEnabled());
        });
    GameUtils::AutoSupplyChanged().AddListener(this, [this](bool on) { SetAutoSupplyColour(on); });
    // The price tag is hidden here, and the label is then resized and put at zero offset from its
    // anchors.
    if (GameObject* tag = autoSupplyPriceTag.Get()) tag->SetActive(false);
    if (Text* label = autoSupplyLabel.Get())
        if (auto* rect = label->GetComponent<RectTransform>()) {
            rect->sizeDelta = Vector2(-20, 0);
            rect->anchoredPosition = Vector2(0, 0);
        }
    // The listener only hears later changes, so the present setting is applied once by hand.
    SetAutoSupplyColour(GameUtils::AutoSupplyEnabled());
    if (Text* t = totalText.Get()) t->text = "$0";
}

void SuppliesPage::OnDestroy() {
    // Delayed callbacks can hold a plain pointer to this page, so none may stay pending after it
    // is destroyed.
    for (TimerHandle h : timers_) DelayTimer::Cancel(h);
    timers_.clear();
}

void SuppliesPage::Subscribe(BaseManager* base) {
    Ref<BaseManager> owner(base);
    // Reads a manager field at the moment an event arrives, not when subscribing; a manager that
    // is gone reads as 0.
    auto stored = [owner](int BaseManager::*field) {
        const BaseManager* b = owner.Get();
        return b ? b->*field : 0;
    };
    base->ConnectionStatesChanged.AddListener(
        this, [this](const std::vector<int>& lock, const std::vector<int>& connect,
                     const std::vector<int>& disconnect) {
            ApplyConnectionStates(lock, connect, disconnect);
        });
    base->ResidentsChanged.AddListener(this, [this](int v) { Write(residentsText, v); });
    base->HealthyResidentsChanged.AddListener(this, [this](int v) { Write(healthyText, v); });
    base->WeakenedResidentsChanged.AddListener(this, [this](int v) { Write(weakenedText, v); });
    // A need is compared with the stock at that moment, and an exact match is enough: with 12
    // stored, a need of 12 is white and a need of 13 gets the short colour.
    base->FoodNeedChanged.AddListener(this, [this, stored](int v) {
        Write(foodNeedText, v);
        Colour(foodNeedText, stored(&BaseManager::provisionsStored) >= v);
    });
    base->MedkitNeedChanged.AddListener(this, [this, stored](int v) {
        Write(medkitNeedText, v);
        Colour(medkitNeedText, stored(&BaseManager::medkitsStored) >= v);
    });
    base->BedsChanged.AddListener(this, [this](int v) { Write(bedsText, v); });
    // One event feeds two texts here, the general figure and the one for the storage entry; the
    // output, fuel and stock handlers below do the same.
    base->StorageACapacityChanged.AddListener(this, [this](int v) {
        Write(provisionCapacityText, v);
        Write(storageACapacityText, v);
    });
    base->PowerUseChanged.AddListener(this, [this](int v) { Write(powerUseText, v); });
    base->PowerOutputChanged.AddListener(this, [this](int v) {
        Write(powerOutputText, v);
        Write(generatorOutputText, v);
    });
    base->FuelNeedShownChanged.AddListener(this, [this, stored](int v) {
        Write(fuelNeedText, v);
        Colour(fuelNeedText, stored(&BaseManager::fuelStored) >= v);
    });
    // The other half of the fuel check: a change in stock recolours the need text although the
    // need itself has not changed. Without both handlers the colour would go stale when only one
    // side moves.
    base->FuelStoredChanged.AddListener(this, [this, owner](int v) {
        Write(fuelStoredText, v);
        Write(generatorFuelText, v);
        const BaseManager* b = owner.Get();
        Colour(fuelNeedText, v >= (b ? b->FuelNeed() : 0));
    });
    base->ProvisionsStoredChanged.AddListener(this, [this](int v) {
        Write(provisionsStoredText, v);
        Write(storageAStockText, v);
        // The need is asked of the residents directly. With no residents object it counts as 0, so
        // the stock covers it.
        const ResidentCounts* block = SceneSingleton<ResidentCounts>::Existing();
        Colour(foodNeedText, v >= (block ? block->FoodNeed() : 0));
    });
    base->MedkitsStoredChanged.AddListener(this, [this](int v) {
        Write(medkitsStoredText, v);
        Write(storageBStockText, v);
        const ResidentCounts* block = SceneSingleton<ResidentCounts>::Existing();
        // The medkit need equals the number of weakened residents, so 3 weakened with 2 medkits
        // stored gives the short colour.
        Colour(medkitNeedText, v >= (block ? block->WeakenedCount() : 0));
    });
    base->StorageBLevelTotalChanged.AddListener(this,
                                                [this](int v) { Write(storageBLevelText, v); });
    base->FirstGroupBedsChanged.AddListener(this, [this](int v) { Write(firstGroupBedsText, v); });
    base->FirstGroupPowerUseChanged.AddListener(this,
                                                [this](int v) { Write(firstGroupPowerText, v); });
    base->SecondGroupBedsChanged.AddListener(this,
                                             [this](int v) { Write(secondGroupBedsText, v); });
    base->SecondGroupPowerUseChanged.AddListener(this,
                                                 [this](int v) { Write(secondGroupPowerText, v); });
    base->StorageAPowerUseChanged.AddListener(this, [this](int v) { Write(storageAPowerText, v); });
    base->StorageBPowerUseChanged.AddListener(this, [this](int v) { Write(storageBPowerText, v); });
    base->DefensePowerUseChanged.AddListener(this, [this](int v) { Write(defensePowerText, v); });
}

void SuppliesPage::SetShown(bool isActive) {
    TabPage::SetShown(isActive);
    // Hiding the page needs nothing more; the steps below are for opening it.
    if (!isActive) return;
    // The heads-up toggle may have switched automatic supply while the tablet was closed.
    SetAutoSupplyColour(GameUtils::AutoSupplyEnabled());
    const DayManager* days = DayManager::Existing();
    // Starts only on day 3 at step 1, and `tutorialStarted_` keeps reopening the page from
    // starting it again.
    if (days && days->Day() == 3 && days->TutorialStep() == 1 && !tutorialStarted_)
        StartShopTutorial();
}

// The two views are always switched together, so one shows while the other is hidden.
void SuppliesPage::ShowOrderView(bool order) {
    if (CanvasGroup* g = figuresView.Get()) g->SetShown(!order);
    if (CanvasGroup* g = orderView.Get()) g->SetShown(order);
}

// The count replaces the earlier one and is not added to it: type 1 set to 2 and then to 5 orders
// 5 medkits, not 7.
void SuppliesPage::SetOrderCount(int type, int count) {
    switch (type) {
        case 0:
            provisionCount = count;
            break;
        case 1:
            medkitCount = count;
            break;
        case 2:
            fuelCount = count;
            break;
        default:
            // An unknown type leaves the counts, the total and the text as they were.
            return;
    }
    // Rebuilt from all three counts each time, so the total cannot drift from them after many
    // changes.
    orderTotal =
        provisionCount * kProvisionPrice + medkitCount * kMedkitPrice + fuelCount * kFuelPrice;
    if (Text* t = totalText.Get()) {
        std::string label = "$";
        label += std::to_string(orderTotal);
        t->text = std::move(label);
    }
}

// Runs from the buy button and from the tutorial pointer, so the click sound, the money check and
// the delivery are the same for both.
void SuppliesPage::Buy() {
    PlayButtonClick();
    GameDataManager* data = GameDataManager::Instance();
    // A missing data manager is handled like too little money. Having exactly the total is enough.
    if (!data || data->Money() < orderTotal) {
        if (HintPanel* hints = HintPanel::Instance())
            hints->ShowMessage(GameUtils::Localize("NOT_ENOUGH_MONEY"), kMessageTime);
        return;
    }
    // Copies keep the booked number and the delivered amounts equal, even if a call on the way
    // changes the order counts.
    const int provisions = provisionCount, medkits = medkitCount, fuel = fuelCount;
    // The cost is booked as a negative amount with the number of units: 3 provisions, 2 medkits
    // and 1 fuel are booked as 6. An order with a total of 0 books nothing but still goes on to
    // the delivery and the tutorial check.
    if (orderTotal > 0)
        data->BookMoney(LedgerCategory::ResourcesCost, -orderTotal, provisions + medkits + fuel);
    BaseManager* base = BaseManager::Existing();
    if (base) base->DeliverSupplies(provisions, medkits, fuel);
    DayManager* days = DayManager::Existing();
    // Past this line only the day-3 tutorial is handled; the purchase itself is complete.
    if (!days || days->Day() != 3 || days->TutorialStep() > 2 || !base) return;
    const SupplyShelf* provisionShelf = base->provisionShelf.Get();
    const SupplyShelf* fuelShelf = base->fuelShelf.Get();
    // Looks at what the shelves hold, not at this order, so provisions and fuel may come from
    // separate purchases. Medkits play no part.
    if (provisionShelf && fuelShelf && provisionShelf->StockCount() > 0 &&
        fuelShelf->StockCount() > 0) {
        // Moving to step 3 makes the check above end later purchases early, so the close pointer
        // is not queued again.
        days->SetTutorialStep(3);
        After(kPointerDelay, [] {
            if (UIManager* ui = UIManager::Existing()) ui->PointAtClose();
        });
    }
}

void SuppliesPage::ApplyConnectionStates(const std::vector<int>& lock,
                                         const std::vector<int>& connect,
                                         const std::vector<int>& disconnect) {
    // A mark's place in the list is its entry id, so reordering `entryMarks` changes which entry
    // each mark stands for. An empty slot is skipped but keeps its number: with slot 2 empty, the
    // next mark is still id 3.
    for (std::size_t i = 0; i < entryMarks.size(); ++i) {
        ShopEntryMark* mark = entryMarks[i].Get();
        if (!mark) continue;
        const int id = static_cast<int>(i);
        // An id found in none of the lists counts as unlocked.
        mark->SetUnlocked(!Has(lock, id));
        // Checked first, so an id in both `connect` and `disconnect` gets the connected colour.
        if (Has(connect, id))
            mark->SetConnection(true, connectedColour);
        else
            mark->SetConnection(Has(disconnect, id), disconnectedColour);
    }
}

// Only paints the given state and never changes the setting, so it can be called from the change
// listener, from Start and on each opening.
void SuppliesPage::SetAutoSupplyColour(bool isOn) {
    const Color c = isOn ? autoSupplyOnColour : autoSupplyOffColour;
    if (Text* t = autoSupplyLabel.Get()) t->color = c;
    if (Image* i = autoSupplyIcon.Get()) i->color = c;
}

// ---- day-3 tutorial ----

void SuppliesPage::After(float seconds, std::function<void()> action) {
    // Handles of finished timers are dropped first, so the list does not grow with each delayed
    // step.
    std::erase_if(timers_, [](TimerHandle h) { return !DelayTimer::IsPending(h); });
    timers_.push_back(DelayTimer::Register(seconds, std::move(action), {}, false, false, this));
}

void SuppliesPage::StartShopTutorial() {
    // Set before the delay starts, so closing and reopening the page meanwhile does not queue a
    // second pointer.
    tutorialStarted_ = true;
    // The order button is shown as the shop's first line begins: the shop is dimmed around it
    // while the voice introduces the figures and asks for the order.
    After(kPointerDelay, [this] {
        // Looked up when the delay ends, not when it is registered; with no pointer the tutorial
        // chain stops here.
        TutorialPointer* pointer = TutorialPointer::Instance();
        if (!pointer) return;
        pointer->PointAt(
            [this] {
                // Does the same as the order button's own click handler in Start, so a change to
                // one belongs in the other too.
                PlayButtonClick();
                ShowOrderView(true);
                // The plus button is pointed at only after the order view has been shown and
                // another delay has passed.
                After(kPointerDelay, [this] {
                    if (SupplyOrderButton* row = firstOrderRow.Get()) row->PointAtPlus();
                });
            },
            RectOf(orderButton), kButtonPointerSize);
    });
}

void SuppliesPage::PointAtBuy() {
    After(kPointerDelay, [this] {
        // The pointer's action is the full purchase, so it can also end in the message about too
        // little money.
        if (TutorialPointer* pointer = TutorialPointer::Instance())
            pointer->PointAt([this] { Buy(); }, RectOf(buyButton), kButtonPointerSize);
    });
}

GW_REGISTER_COMPONENT(SuppliesPage);

}  // namespace gw
