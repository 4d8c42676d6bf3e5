#pragma once
// The places of the base that hold supply crates, as the crates and the trolley see them: a
// delivery shelf (the stock a crate is taken from and goes back to when lost) and a store (a
// storage area that counts the crates lying in it and has places to stack those brought by
// the trolley). The base's shelves and storage areas implement them.
#include <functional>

#include "engine/core/Math.h"
#include "game/core/SupplyKind.h"

namespace gw {

class SupplyItem;

class CrateShelf {
public:
    virtual ~CrateShelf() = default;
    /// The kind of crate it is stocked with.
    virtual SupplyKind StockKind() const = 0;
    virtual bool Holds(const SupplyItem* supplyItem) const = 0;
    /// A crate taken off (into the hands, or pushed off its slot).
    virtual void RemoveItem(SupplyItem* supplyItem) = 0;
    /// A lost crate back in the stock, on a slot.
    virtual void TakeBack(SupplyItem* supplyItem) = 0;
};

class CrateStore {
public:
    virtual ~CrateStore() = default;
    /// 0 takes fuel, 1 provisions, 2 medkits.
    virtual int StoreKind() const = 0;
    /// A crate fell into the store or left it.
    virtual void AddItem(SupplyItem* supplyItem) = 0;
    virtual void RemoveItem(SupplyItem* supplyItem) = 0;
    /// Reserves the lowest free place for the crate that `blocked` does not rule out and gives
    /// its world position; false when none is left.
    virtual bool ReservePlace(SupplyItem* supplyItem,
                              const std::function<bool(const Vector3&)>& blocked, Vector3& at) = 0;
    /// How a crate on one of its places is turned.
    virtual Quaternion PlaceRotation() const = 0;
    /// Where a crate without a place is dropped in loose.
    virtual Vector3 RandomDropPoint() const = 0;
    /// A crate that reached its place: held there and counted.
    virtual void Settle(SupplyItem* supplyItem) = 0;
};

}  // namespace gw
