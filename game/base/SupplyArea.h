#pragma once
// A storage area of a building (a trigger tagged "BaseArea"): it counts the crates of its
// kind that lie in it, each once, in arrival order. Its building turns the count into stored
// supplies. The area's save record keeps only how many crates there were and of which kind;
// a restore makes new crates and drops them in.
//
// Crates brought by the trolley (and restored ones) are stacked on places laid out over the
// area's floor and held there (kinematic) until the player takes one: nothing driving past
// knocks them out of the store.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Event.h"
#include "game/core/SupplyKind.h"
#include "game/player/CrateHolders.h"

namespace gw {

class BaseManager;
class SupplyItem;

struct AreaSaveRecord {
    int count = 0;
    int kind = 2;  // supply kind of the first crate; 2 when the area is empty
    void Visit(FieldVisitor& v) {
        GW_FIELD(v, count);
        GW_FIELD(v, kind);
    }
};

class SupplyArea : public Component, public CrateStore {
    GW_COMPONENT(SupplyArea)
public:
    static constexpr float kRestoreGap = 0.2f;
    /// The most crates a saved area brings back: more than any area of the base holds.
    static constexpr int kMaxRestoredCrates = 64;
    using ItemKey = std::uintptr_t;

    // Scene settings.
    std::string saveKey;
    /// 0 takes fuel, 1 provisions, 2 medkits.
    int areaKind = 0;

    // Runtime state.
    std::map<ItemKey, Ref<SupplyItem>> items;
    std::vector<ItemKey> order;  // keys in arrival order
    ui::Event<> itemAdded;
    ui::Event<> itemRemoved;

    void Visit(FieldVisitor& v) override;

    // Overridable, in this order.
    /// A crate fell into the area: counted once, when its kind belongs here.
    void AddItem(SupplyItem* supplyItem) override;
    virtual bool Accepts(SupplyItem* supplyItem) const;
    virtual void Register(ItemKey key, SupplyItem* supplyItem);
    void RemoveItem(SupplyItem* supplyItem) override;
    virtual void Unregister(ItemKey key, SupplyItem* supplyItem);
    /// Takes `count` random crates out and destroys them (never more than it holds).
    virtual void Consume(int count);

    /// A new crate of that kind from the base's crate templates, or null.
    static SupplyItem* CreateCrate(const BaseManager& base, SupplyKind kind);
    static ItemKey KeyOf(const SupplyItem* supplyItem) {
        return reinterpret_cast<ItemKey>(supplyItem);
    }
    int Count() const { return static_cast<int>(order.size()); }
    bool Holds(const SupplyItem* supplyItem) const;
    /// Where a crate delivered here is dropped: somewhere over the area's floor.
    Vector3 RandomDropPoint() const override;
    /// Reserves the lowest free store place for the crate that `blocked` does not rule out
    /// (say, under the trolley standing in the area) and gives its world position; false
    /// when none is left. A crate keeps its place until it is taken out of the area.
    bool ReservePlace(SupplyItem* supplyItem, const std::function<bool(const Vector3&)>& blocked,
                      Vector3& at) override;
    int StoreKind() const override { return areaKind; }
    Quaternion PlaceRotation() const override { return transform()->rotation(); }
    /// A crate that reached its place: held there and counted.
    void Settle(SupplyItem* supplyItem) override;

    /// Count and kind into the save store.
    void Save();
    /// Creates the saved number of crates one after the other, 0.2 s apart, over the area.
    void Restore();

    /// Crates of `kind` this area was asked to bring back from the save, and those it used
    /// up, since the scene began (the base's supply accounts).
    int CratesRestored(SupplyKind kind) const { return restored_[static_cast<int>(kind)]; }
    int CratesConsumed(SupplyKind kind) const { return consumed_[static_cast<int>(kind)]; }

private:
    Routine RestoreRoutine(int count, int kind);
    /// Forgets crates destroyed without leaving the area first.
    void PruneDead();
    Vector3 PlacePoint(int index) const;
    int PlaceCount() const;
    std::map<int, ItemKey> places_;  // store place -> the crate holding it
    std::array<int, 3> restored_{};  // by supply kind
    std::array<int, 3> consumed_{};
};

}  // namespace gw
