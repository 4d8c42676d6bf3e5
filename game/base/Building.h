#pragma once
// A building of the base: bought once, then upgraded level by level. It is hidden (its model
// switched off) until built, may own a storage area whose crates it counts, and keeps its
// built flag and level in the save store under its own key. Buying and upgrading are booked
// as BuildingsBought; a price the balance cannot cover shows "NOT_ENOUGH_MONEY" instead.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Event.h"
#include "game/base/BuildingKind.h"

namespace gw {

class SupplyArea;

struct BuildingSaveRecord {
    bool built = false;
    int level = 0;
    void Visit(FieldVisitor& v) {
        GW_FIELD(v, built);
        GW_FIELD(v, level);
    }
};

class Building : public Component {
    GW_COMPONENT(Building)
public:
    static constexpr float kMessageTime = 3.f;

    // Scene settings.
    std::string saveKey;
    BuildingKind kind = BuildingKind::Generator;
    std::string nameKey;
    /// The shelves use it as a format with one placeholder.
    std::string descriptionKey;
    std::string icon;
    /// Icon and localisation key of each value row of the building window; statLabels' length
    /// is the number of rows.
    std::vector<std::string> statIcons;
    std::vector<std::string> statLabels;
    /// 0 or less: free, built by itself on the first start.
    int buildPrice = 0;
    /// upgradePrices[i] takes level i to i + 1; the last level is upgradePrices.size() - 1
    /// (its own entry is what a press at the last level is tested against).
    std::vector<int> upgradePrices;
    /// Shown while built.
    Ref<GameObject> model;
    Ref<SupplyArea> supplyArea;

    // Events (any number of listeners).
    ui::Event<int> onLevelChanged;
    ui::Event<> onBuilt;
    ui::Event<> onUpgraded;
    ui::Event<> onNotBuilt;

    /// True while the building restores or builds itself for free at start-up.
    bool loading = false;

    void Visit(FieldVisitor& v) override;
    void Awake() override;

    bool Built() const { return built_; }
    /// Shows or hides the model; becoming built recomputes the base totals of its kind and
    /// raises onBuilt.
    void SetBuilt(bool value);
    /// -1 until built, 0 once bought.
    int Level() const { return level_; }
    void SetLevel(int level);
    int BuildPrice() const { return buildPrice; }
    /// The price of the next level (0 while not built).
    int UpgradePrice() const;
    bool IsMaxLevel() const;
    std::string Name() const;
    /// The storage area's crates are counted by this building from now on.
    void LinkSupplyArea(SupplyArea* area);

    // Overridable, in this order.
    virtual std::string Description() const;
    virtual void Load();
    virtual void Save();
    virtual void Buy();
    virtual bool CanBuy();
    virtual void DoBuy();
    virtual void Upgrade();
    virtual bool CanUpgrade();
    virtual void DoUpgrade();
    /// Takes `count` crates out of its storage area (destroying them).
    virtual void ConsumeStored(int count);
    virtual void OnStoredItemAdded();
    virtual void OnStoredItemRemoved();
    /// The values of the building window's rows, one per statLabels entry.
    virtual std::vector<int> LevelValues() const;

protected:
    /// Its own record (built, level) into the save store, without its storage area's. Done at
    /// once when it is bought or upgraded, so a game left before the next day's save keeps the
    /// building together with the money it cost (the area's crates stay as the day's save has
    /// them).
    void StoreRecord();
    /// A per-level value: at the level when built, at level 0 when not (clamped to the array;
    /// 0 for an empty one).
    int AtLevel(const std::vector<int>& values) const;
    float AtLevel(const std::vector<float>& values, float fallback) const;
    /// Asks the base manager for the totals of this building's kind.
    void RecomputeKindTotals();
    static bool HasMoneyFor(int price);
    static void ShowNotEnoughMoney();

private:
    bool built_ = false;
    int level_ = -1;
    Ref<SupplyArea> linkedArea_;
    ui::ListenerId addedListener_ = 0;
    ui::ListenerId removedListener_ = 0;
};

}  // namespace gw
