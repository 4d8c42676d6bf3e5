#pragma once
// Medkit storage: counts the medkit crates in its area. Without one built the base cannot
// take medkits at all.
#include <vector>

#include "game/base/PoweredBuilding.h"

namespace gw {

class StockBuilding final : public PoweredBuilding {
    GW_COMPONENT(StockBuilding)
public:
    std::vector<int> levelAmount;  // per level
    int storedCount = 0;

    void Visit(FieldVisitor& v) override;

    /// The amount of its level; 0 while not built.
    int LevelAmount() const { return Built() ? AtLevel(levelAmount) : 0; }

    void OnStoredItemAdded() override;
    void OnStoredItemRemoved() override;
    std::vector<int> LevelValues() const override;
};

}  // namespace gw
