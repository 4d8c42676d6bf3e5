/*
 * Adds the power state and the shop entries to a building's menu button. Setup gives the building
 * a callback that reads this button's entry list when asked, and Refresh passes the building's
 * current power state to PowerChanged, which sets the mark.
 */
#include "game/base/PoweredBuildingButton.h"

#include "engine/core/Log.h"
#include "game/base/PoweredBuilding.h"

namespace gw {

void PoweredBuildingButton::Visit(FieldVisitor& v) {
    BuildingButton::Visit(v);
    GW_FIELD(v, shopIds);
    GW_FIELD(v, unpoweredMark);
}

void PoweredBuildingButton::Setup() {
    const bool first = !IsSetUp();
    BuildingButton::Setup();
    // Goes on only in the call that completes the setup.
    if (!first || !IsSetUp()) return;
    if (auto* powered = dynamic_cast<PoweredBuilding*>(building.Get())) {
        Ref<PoweredBuildingButton> self(this);
        powered->shopIds = [self] {
            const PoweredBuildingButton* b = self.Get();
            // A button that is gone yields no entries.
            return b ? b->shopIds : std::vector<int>{};
        };
    }
    Log("VX_ConsumeBaseButton Init  " + std::to_string(shopIds.size()) + "  " + gameObject()->name);
}

void PoweredBuildingButton::Refresh() {
    BuildingButton::Refresh();
    if (const auto* powered = dynamic_cast<const PoweredBuilding*>(building.Get()))
        PowerChanged(powered->Powered());
}

void PoweredBuildingButton::PowerChanged(bool isConnect) {
    const auto* b = building.Get();
    // A building not yet built never shows the mark, even if its power is off.
    SetShown(unpoweredMark, b && b->Built() && !isConnect);
}

GW_REGISTER_COMPONENT(PoweredBuildingButton);

}  // namespace gw
