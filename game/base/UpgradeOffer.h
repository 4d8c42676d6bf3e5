#pragma once
// A one-time upgrade offer of the upgrades page, bought once for good: a second weapon slot
// or one of the defense supports. Other screens unlock their controls by IsBought.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Event.h"
#include "game/ui/TabButton.h"

namespace gw {

struct BoughtFlagSaveRecord {
    bool bought = false;
    void Visit(FieldVisitor& v) { GW_FIELD(v, bought); }
};

class UpgradeOffer final : public TabButton {
    GW_COMPONENT(UpgradeOffer)
public:
    static constexpr float kMessageTime = 3.f;

    // Scene settings.
    std::string saveKey;
    std::string nameKey;
    std::string descriptionKey;
    int price = 0;
    Ref<GameObject> boughtMarkA;
    Ref<GameObject> boughtMarkB;

    /// Raised when the offer becomes bought.
    ui::Event<> bought;
    bool isBought = false;

    UpgradeOffer();
    void Visit(FieldVisitor& v) override;
    void Awake() override;

    std::string Name() const;
    std::string Description() const;
    int Price() const { return price; }
    bool IsBought() const { return isBought; }
    /// Stores the flag and shows or hides both marks; becoming bought raises `bought`.
    void SetIsBought(bool value);

    /// Buys when the balance covers the price, else "NOT_ENOUGH_MONEY"; nothing once bought.
    void TryBuy();
    /// Books the price as BuildingsUpgraded and becomes bought.
    void Buy();
    /// Reads its bought flag from the save store (not bought without an entry).
    void Load();
    /// Writes its bought flag into the save store.
    void Save();
};

}  // namespace gw
