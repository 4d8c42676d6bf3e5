#pragma once
// The menu button of a bed building, with its number of beds.
#include "game/base/PoweredBuildingButton.h"

namespace gw {

class BedBuildingButton final : public PoweredBuildingButton {
    GW_COMPONENT(BedBuildingButton)
public:
    Ref<Text> bedsText;

    void Visit(FieldVisitor& v) override;
    void Setup() override;
};

}  // namespace gw
