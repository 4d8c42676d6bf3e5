#pragma once
// A delivery shelf where bought crates appear (its trigger is tagged "ShelveArea").
#include "engine/core/GameObject.h"

namespace gw {

class SupplyItem;

class SupplyShelf : public Component {
    GW_COMPONENT(SupplyShelf)
public:
    /// A crate left the shelf's trigger.
    void RemoveItem(SupplyItem* supplyItem);
};

}  // namespace gw
