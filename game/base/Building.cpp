/*
 * Holds the life of a building: restored or built for free by Load, paid for by Buy, raised by
 * Upgrade. Buy and Upgrade each ask their Can method, let their Do method book the money and
 * change the state, then store the record. State changes go through SetLevel and SetBuilt, whose
 * events keep buttons and windows current. The base totals are recomputed before onBuilt and
 * onUpgraded are raised, so listeners to those find them up to date.
 */
#include "game/base/Building.h"

#include <algorithm>

#include "engine/io/Json.h"
#include "game/base/BaseManager.h"
#include "game/base/SupplyArea.h"
#include "game/core/GameDataManager.h"
#include "game/core/GameUtils.h"
#include "game/ui/HintPanel.h"

namespace gw {

void Building::Visit(FieldVisitor& v) {
    GW_FIELD(v, saveKey);
    GW_FIELD(v, kind);
    GW_FIELD(v, nameKey);
    GW_FIELD(v, descriptionKey);
    GW_FIELD(v, icon);
    GW_FIELD(v, statIcons);
    GW_FIELD(v, statLabels);
    GW_FIELD(v, buildPrice);
    GW_FIELD(v, upgradePrices);
    GW_FIELD(v, model);
    GW_FIELD(v, supplyArea);
}

void Building::Awake() {
    // Nothing is shown of a building before it is built.
    if (GameObject* m = model.Get()) m->SetActive(built_);
    LinkSupplyArea(supplyArea.Get());
}

// linkedArea_ remembers where the listeners really sit, since supplyArea is a public setting that
// may already name another area. Unsubscribing from the old area first keeps its crates from being
// reported here, and linking the same area twice still leaves one pair of listeners.
void Building::LinkSupplyArea(SupplyArea* area) {
    if (SupplyArea* old = linkedArea_.Get()) {
        old->itemAdded.RemoveListener(addedListener_);
        old->itemRemoved.RemoveListener(removedListener_);
    }
    addedListener_ = removedListener_ = 0;
    supplyArea = Ref<SupplyArea>(area);
    linkedArea_ = Ref<SupplyArea>(area);
    if (!area) return;
    addedListener_ = area->itemAdded.AddListener(this, [this] { OnStoredItemAdded(); });
    removedListener_ = area->itemRemoved.AddListener(this, [this] { OnStoredItemRemoved(); });
}

void Building::SetBuilt(bool value) {
    built_ = value;
    if (GameObject* m = model.Get()) m->SetActive(value);
    if (!value) return;
    // Needs built_ set already: AtLevel reads the level 0 entry for as long as the building counts
    // as unbuilt.
    RecomputeKindTotals();
    onBuilt.Invoke();
}

void Building::SetLevel(int level) {
    level_ = level;
    onLevelChanged.Invoke(level);
}

int Building::UpgradePrice() const {
    // Level -1, the unbuilt state, must not reach the index below. With prices {100, 200, 300},
    // level 1 gives 200 and level 3 gives 0.
    if (level_ < 0 || level_ >= static_cast<int>(upgradePrices.size())) return 0;
    return upgradePrices[level_];
}

// At or past the last entry: a level read from a damaged save, or a building without any
// upgrade prices, can never be raised further.
bool Building::IsMaxLevel() const {
    // With three prices, level 1 gives 2 >= 3, so it can still rise; level 2 gives 3 >= 3 and is
    // the last.
    return level_ + 1 >= static_cast<int>(upgradePrices.size());
}

std::string Building::Name() const {
    return GameUtils::Localize(nameKey);
}

std::string Building::Description() const {
    return GameUtils::Localize(descriptionKey);
}

void Building::Load() {
    const GameDataManager* data = GameDataManager::Instance();
    const std::string json = data ? data->GetEntry(saveKey) : std::string();
    BuildingSaveRecord record;
    if (!json.empty() && FromJsonText(json, record) && record.built) {
        loading = true;
        const int last = std::max(0, static_cast<int>(upgradePrices.size()) - 1);
        // Brings a stored level into the range of the prices: with three of them, last is 2, so a
        // stored 7 becomes 2 and a stored -1 becomes 0.
        SetLevel(std::clamp(record.level, 0, last));
        SetBuilt(true);
        // Raised a second time because SetLevel ran while the building was still unbuilt, when
        // AtLevel answers for level 0. With beds {2, 4, 6} and level 2, a listener reading Beds()
        // gets 2 the first time and 6 now.
        onLevelChanged.Invoke(level_);
        loading = false;
        if (SupplyArea* area = supplyArea.Get()) area->Restore();
        return;
    }
    if (buildPrice <= 0) {
        loading = true;
        Buy();
        // A free building the balance could not cover (a negative balance) stays unbuilt
        // until a later load; it must not keep the start-up flag meanwhile.
        loading = false;
        if (!built_) onNotBuilt.Invoke();
    } else {
        onNotBuilt.Invoke();
    }
}

void Building::Save() {
    StoreRecord();
    if (SupplyArea* area = supplyArea.Get()) area->Save();
}

void Building::StoreRecord() {
    BuildingSaveRecord record;
    record.built = built_;
    record.level = level_;
    if (GameDataManager* data = GameDataManager::Instance())
        data->SetEntry(saveKey, ToJsonText(record));
}

void Building::Buy() {
    if (!CanBuy()) return;
    // Read before the flag is cleared below; afterwards a free build at load could not be told
    // from a purchase.
    const bool bought = !loading;
    DoBuy();
    loading = false;
    // Bought by the player (not built for free by a load): stored with its money at once.
    if (bought && built_) StoreRecord();
}

bool Building::CanBuy() {
    // A free building is tested too: at a balance of -5, 0 is not covered and the purchase is
    // refused.
    if (!HasMoneyFor(buildPrice)) {
        ShowNotEnoughMoney();
        return false;
    }
    return !built_;
}

void Building::DoBuy() {
    if (buildPrice > 0)
        if (GameDataManager* data = GameDataManager::Instance())
            data->BookMoney(LedgerCategory::BuildingsBought, -buildPrice, 1);
    // The level goes first so that onBuilt listeners read level 0 and not -1.
    SetLevel(0);
    SetBuilt(true);
}

void Building::Upgrade() {
    if (!CanUpgrade()) return;
    DoUpgrade();
    StoreRecord();
}

bool Building::CanUpgrade() {
    // Money is tested before the level, so a press at the last level can still show the message,
    // judged by that level's own price entry.
    if (!HasMoneyFor(UpgradePrice())) {
        ShowNotEnoughMoney();
        return false;
    }
    // An unbuilt building has no level to raise.
    return built_ && !IsMaxLevel();
}

void Building::DoUpgrade() {
    // Taken before the level rises, because UpgradePrice would then return the price of the
    // following step.
    const int price = UpgradePrice();
    if (price > 0)
        if (GameDataManager* data = GameDataManager::Instance())
            data->BookMoney(LedgerCategory::BuildingsBought, -price, 1);
    SetLevel(level_ + 1);
    // SetLevel raises only its event, so the totals have to be brought up to date here.
    RecomputeKindTotals();
    onUpgraded.Invoke();
}

void Building::ConsumeStored(int count) {
    if (SupplyArea* area = supplyArea.Get()) area->Consume(count);
}

void Building::OnStoredItemAdded() {}
void Building::OnStoredItemRemoved() {}

std::vector<int> Building::LevelValues() const {
    return std::vector<int>(statLabels.size(), 0);
}

int Building::AtLevel(const std::vector<int>& values) const {
    if (values.empty()) return 0;
    // Value arrays may be shorter than the price list: {5, 10} at level 3 uses index 1 and gives
    // 10, while an unbuilt building gives 5.
    const int index = built_ ? std::clamp(level_, 0, static_cast<int>(values.size()) - 1) : 0;
    return values[index];
}

float Building::AtLevel(const std::vector<float>& values, float fallback) const {
    if (values.empty()) return fallback;
    const int index = built_ ? std::clamp(level_, 0, static_cast<int>(values.size()) - 1) : 0;
    return values[index];
}

void Building::RecomputeKindTotals() {
    BaseManager* base = BaseManager::Existing();
    if (!base) return;
    switch (kind) {
        case BuildingKind::Generator:
            base->RecomputeGeneratorTotals();
            break;
        case BuildingKind::Beds:
            base->RecomputeBedTotals();
            base->RecountResidents();
            break;
        case BuildingKind::StorageA:
            base->RecomputeStorageATotals();
            break;
        case BuildingKind::StorageB:
            base->RecomputeStorageBTotals();
            break;
        case BuildingKind::Defense:
            base->RecomputeDefenseTotals();
            break;
    }
}

bool Building::HasMoneyFor(int price) {
    const GameDataManager* data = GameDataManager::Instance();
    // Without a data manager the balance counts as 0, so only prices of 0 or less pass.
    return (data ? data->Money() : 0) >= price;
}

void Building::ShowNotEnoughMoney() {
    if (HintPanel* hints = HintPanel::Instance())
        hints->ShowMessage(GameUtils::Localize("NOT_ENOUGH_MONEY"), kMessageTime);
}

}  // namespace gw
