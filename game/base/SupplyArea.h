#pragma once
// A storage area of a building (a trigger tagged "BaseArea"): it counts the crates of its
// kind that lie in it.
#include "engine/core/GameObject.h"

namespace gw {

class SupplyItem;

class SupplyArea : public Component {
    GW_COMPONENT(SupplyArea)
public:
    /// 0 takes fuel, 1 provisions, 2 medkits.
    int areaKind = 0;

    void Visit(FieldVisitor& v) override;

    /// A crate fell into the area (counted when its kind belongs here, once).
    virtual void AddItem(SupplyItem* supplyItem);
    virtual void RemoveItem(SupplyItem* supplyItem);
    /// Where a crate delivered here is dropped: somewhere over the area's floor.
    Vector3 RandomDropPoint() const;
};

}  // namespace gw
