#pragma once
// The menu button of a provision store, with the base's stored provisions.
#include "game/base/PoweredBuildingButton.h"

namespace gw {

class StorageAButton final : public PoweredBuildingButton {
    GW_COMPONENT(StorageAButton)
public:
    Ref<Text> totalText;

    void Visit(FieldVisitor& v) override;
    void Setup() override;
};

}  // namespace gw
