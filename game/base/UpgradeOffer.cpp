#include "game/base/UpgradeOffer.h"

#include "engine/io/Json.h"
#include "game/core/GameDataManager.h"
#include "game/core/GameUtils.h"
#include "game/ui/HintPanel.h"

namespace gw {

UpgradeOffer::UpgradeOffer() {
    selectedColour = Color(1, 1, 1, 1);
    disabledColour = Color(0.5f, 0.5f, 0.5f, 1);
    enabledColour = Color(1, 1, 1, 1);
}

void UpgradeOffer::Visit(FieldVisitor& v) {
    TabButton::Visit(v);
    GW_FIELD(v, saveKey);
    GW_FIELD(v, nameKey);
    GW_FIELD(v, descriptionKey);
    GW_FIELD(v, price);
    GW_FIELD(v, boughtMarkA);
    GW_FIELD(v, boughtMarkB);
}

void UpgradeOffer::Awake() {
    // The marks show the flag from the start, before any load.
    for (const Ref<GameObject>* mark : {&boughtMarkA, &boughtMarkB})
        if (GameObject* go = mark->Get()) go->SetActive(isBought);
}

std::string UpgradeOffer::Name() const {
    return GameUtils::Localize(nameKey);
}

std::string UpgradeOffer::Description() const {
    return GameUtils::Localize(descriptionKey);
}

void UpgradeOffer::SetIsBought(bool value) {
    isBought = value;
    for (const Ref<GameObject>* mark : {&boughtMarkA, &boughtMarkB})
        if (GameObject* go = mark->Get()) go->SetActive(value);
    if (value) bought.Invoke();
}

void UpgradeOffer::TryBuy() {
    if (isBought) return;  // bought once for good: never charged twice
    GameDataManager* data = GameDataManager::Instance();
    if (data && data->Money() >= price) {
        Buy();
        return;
    }
    if (HintPanel* hints = HintPanel::Instance())
        hints->ShowMessage(GameUtils::Localize("NOT_ENOUGH_MONEY"), kMessageTime);
}

void UpgradeOffer::Buy() {
    if (GameDataManager* data = GameDataManager::Instance())
        data->BookMoney(LedgerCategory::BuildingsUpgraded, -price, 1);
    SetIsBought(true);
    // The flag goes into the store at once, so leaving the game before the next day's save
    // keeps the upgrade together with the money it cost.
    Save();
}

void UpgradeOffer::Load() {
    const GameDataManager* data = GameDataManager::Instance();
    const std::string json = data ? data->GetEntry(saveKey) : std::string();
    BoughtFlagSaveRecord record;
    if (json.empty() || !FromJsonText(json, record)) {
        SetIsBought(false);
        return;
    }
    SetIsBought(record.bought);
}

void UpgradeOffer::Save() {
    BoughtFlagSaveRecord record;
    record.bought = isBought;
    if (GameDataManager* data = GameDataManager::Instance())
        data->SetEntry(saveKey, ToJsonText(record));
}

GW_REGISTER_COMPONENT(UpgradeOffer);

}  // namespace gw
