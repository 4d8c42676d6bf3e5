#pragma once
// Provision storage: counts the provision crates in its area; holds up to its capacity by
// level (the capacity is what the base shows, crates beyond it still count).
#include <vector>

#include "game/base/PoweredBuilding.h"

namespace gw {

class StorageBuilding final : public PoweredBuilding {
    GW_COMPONENT(StorageBuilding)
public:
    std::vector<int> capacity;  // per level
    int storedCount = 0;

    void Visit(FieldVisitor& v) override;

    int Capacity() const { return AtLevel(capacity); }

    void OnStoredItemAdded() override;
    void OnStoredItemRemoved() override;
    std::vector<int> LevelValues() const override;
};

}  // namespace gw
