#pragma once
// A delivery shelf where bought crates appear (its trigger is tagged "ShelveArea"). It is a
// building too: it is upgraded for more room. Using it sends its last crate over onto the
// trolley. With automatic supply on after day 3, deliveries skip the shelf and are dropped
// straight into the storage area it serves.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/base/Building.h"
#include "game/player/CrateHolders.h"
#include "game/player/Interactable.h"

namespace gw {

class SupplyArea;
class SupplyItem;
class TaskMarker;

struct ShelfSaveRecord {
    int stock = 0;
    /// Crates ordered (and paid for) since this record was saved with the day: a game left
    /// before the next day's save gets their money back when it is continued, since the day
    /// it replays starts from the saved stock without them.
    int orderedSinceSave = 0;
    void Visit(FieldVisitor& v) {
        GW_FIELD(v, stock);
        GW_FIELD(v, orderedSinceSave);
    }
};

class SupplyShelf final : public Building, public Interactable, public CrateShelf {
    GW_COMPONENT(SupplyShelf)
public:
    static constexpr float kTakeSpeed = 5.f;     // m/s of a crate flying to the trolley
    static constexpr float kDeliveryGap = 0.5f;  // s between delivered crates
    /// The most crates a saved shelf brings back beyond its capacity: those that were on
    /// their way when the game was saved (more than the base ever has on the move).
    static constexpr int kMostOnTheirWay = 64;

    // Scene settings.
    std::string stockKey;
    /// 0 provisions, 1 medkits, 2 fuel: the kind the supplies shop orders for it.
    int shelfId = 0;
    std::string crateTemplate;
    std::vector<int> capacity;  // per level
    std::vector<Ref<Transform>> slots;
    Ref<Transform> markerAnchor;
    Ref<SupplyArea> deliveryArea;

    // Runtime state.
    std::vector<Ref<SupplyItem>> stock;
    Ref<TaskMarker> taskMarker;
    /// (crates on the shelf, capacity at level).
    ui::Event<int, int> stockChanged;

    void Visit(FieldVisitor& v) override;

    int StockCount() const;
    int Capacity() const { return AtLevel(capacity); }
    bool Holds(const SupplyItem* supplyItem) const override;
    SupplyKind StockKind() const override { return static_cast<SupplyKind>(shelfId); }
    /// Fills the shelf up to `count` crates; see the class comment for isLock.
    void Restock(int count, bool isLock);
    /// An order of `count` crates paid for now: that many more on the shelf (or dropped into
    /// its store). The order goes into the save store at once, so that a game left before the
    /// next day's save is given back the money (see ShelfSaveRecord::orderedSinceSave).
    void Deliver(int count, bool isLock);
    /// Crates this shelf was asked for since the scene began: ordered, and brought back from
    /// the save (the base's supply accounts).
    int CratesOrdered() const { return ordered_; }
    int CratesRestored() const { return restored_; }
    /// A crate left the shelf's trigger.
    void RemoveItem(SupplyItem* supplyItem) override;
    /// A crate of this shelf that got lost comes back onto a free slot (one more in stock).
    void TakeBack(SupplyItem* supplyItem) override;
    /// Crates of this shelf's kind that are neither on it nor counted in a store: in flight,
    /// in the hands, on the trolley or on the ground.
    int OutstandingCount() const;
    /// Day-3 tutorial: a task marker over the shelf.
    void PlaceMarker();
    /// True while a delivery routine is still dropping crates.
    bool Delivering() const { return IsRoutineRunning(delivery_); }
    /// Crates of the delivery under way not dropped yet (they are made one after another).
    int CratesToDrop() const { return Delivering() ? toDrop_ : 0; }

    // Building.
    std::string Description() const override;
    void Load() override;
    void Save() override;
    std::vector<int> LevelValues() const override;

    // Interactable.
    std::string GetHint() override;
    bool CanInteract() override { return StockCount() > 0; }
    void Interact(Collider* collider) override;
    bool IsEngaged() override { return false; }
    void Release(Collider*) override {}

private:
    /// Whether a restock with isLock skips the shelf and drops the crates into its store.
    bool DeliversToStore(bool isLock) const;
    /// What one crate of this shelf costs.
    int CratePrice() const;
    /// An order the day's save did not see yet: its money back, once.
    void RefundUnsavedOrder(ShelfSaveRecord& record);
    /// Crates that were on their way when the game was saved ride on the trolley's bed again
    /// (stacked on the shelf when the scene has no trolley).
    void RestoreOnTheirWay(int count);
    Routine DeliveryRoutine(int count);
    SupplyItem* MakeCrate();
    /// Holds the crate still on the lowest free slot (stacked over the last one when the
    /// shelf is fuller than its layout).
    void PlaceOnSlot(SupplyItem* crate);
    void RaiseStockChanged();
    void PruneStock();
    RoutineId delivery_ = 0;
    int ordered_ = 0;
    int restored_ = 0;
    int toDrop_ = 0;
    std::vector<Ref<SupplyItem>> inFlight_;     // sent to the trolley, not yet off the shelf
    std::vector<Ref<SupplyItem>> slotHolders_;  // the crate standing on each slot
};

}  // namespace gw
