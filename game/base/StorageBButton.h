#pragma once
// The menu button of a medkit store, with the base's stored medkits.
#include "game/base/PoweredBuildingButton.h"

namespace gw {

class StorageBButton final : public PoweredBuildingButton {
    GW_COMPONENT(StorageBButton)
public:
    Ref<Text> totalText;

    void Visit(FieldVisitor& v) override;
    void Setup() override;
};

}  // namespace gw
