#pragma once
// A generator: produces power by level and burns the fuel crates stored in its area.
#include <functional>
#include <vector>

#include "game/base/Building.h"

namespace gw {

class GeneratorBuilding final : public Building {
    GW_COMPONENT(GeneratorBuilding)
public:
    // Scene settings.
    std::vector<int> powerOutput;  // per level

    // Runtime state.
    int storedCount = 0;
    ui::Event<int> storedCountChanged;
    /// The supplies-shop entries that depend on this generator (set by its list button).
    std::function<std::vector<int>()> shopIds;

    void Visit(FieldVisitor& v) override;

    int PowerOutput() const { return AtLevel(powerOutput); }
    std::vector<int> ShopIds() const { return shopIds ? shopIds() : std::vector<int>{}; }

    void DoBuy() override;
    void OnStoredItemAdded() override;
    void OnStoredItemRemoved() override;
    std::vector<int> LevelValues() const override;
};

}  // namespace gw
