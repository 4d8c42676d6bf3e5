#pragma once
// The menu button of a powered building: it also shows when the building sits without power,
// and names the supplies-shop entries that depend on its building.
#include <vector>

#include "game/base/BuildingButton.h"

namespace gw {

class PoweredBuildingButton : public BuildingButton {
    GW_COMPONENT(PoweredBuildingButton)
public:
    std::vector<int> shopIds;
    Ref<GameObject> unpoweredMark;

    void Visit(FieldVisitor& v) override;

    void Setup() override;
    void Refresh() override;
    void PowerChanged(bool isConnect) override;
};

}  // namespace gw
