#pragma once
// A building that runs on the generators' power: storage, beds and defenses. It can be
// switched off by hand, and the whole base goes dark together when the generators cannot
// carry the use.
#include <functional>
#include <vector>

#include "game/base/Building.h"

namespace gw {

class PoweredBuilding : public Building {
    GW_COMPONENT(PoweredBuilding)
public:
    // Scene settings.
    std::vector<int> powerUse;  // per level
    /// Switched on and off with the power.
    std::vector<Ref<GameObject>> lights;

    // Runtime state.
    ui::Event<bool> poweredChanged;
    /// The supplies-shop entries that depend on this building (set by its list button).
    std::function<std::vector<int>()> shopIds;

    void Visit(FieldVisitor& v) override;

    bool Powered() const { return powered_; }
    /// Switches the power by hand, then balances the base's power again.
    void SetPowered(bool value);
    /// Switches the power without balancing again (the balance itself uses it).
    void SetPoweredQuiet(bool isConnect);
    int PowerUse() const { return AtLevel(powerUse); }
    std::vector<int> ShopIds() const { return shopIds ? shopIds() : std::vector<int>{}; }

    void DoBuy() override;

private:
    void Apply(bool value);
    bool powered_ = true;
};

}  // namespace gw
