/*
 * Adds a bed count to the powered building's menu button and rewrites it whenever the building's
 * level changes.
 */
#include "game/base/BedBuildingButton.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/base/BedBuilding.h"

namespace gw {

void BedBuildingButton::Visit(FieldVisitor& v) {
    PoweredBuildingButton::Visit(v);
    GW_FIELD(v, bedsText);
}

void BedBuildingButton::Setup() {
    const bool first = !IsSetUp();
    PoweredBuildingButton::Setup();
    auto* beds = dynamic_cast<BedBuilding*>(building.Get());
    // Goes on only in the call where the base Setup succeeded for the first time; repeated calls
    // would otherwise add a second listener.
    if (!first || !IsSetUp() || !beds) return;
    Ref<BedBuilding> target(beds);
    auto show = [this, target] {
        if (Text* t = bedsText.Get())
            if (const BedBuilding* b = target.Get()) t->text = std::to_string(b->Beds());
    };
    beds->onLevelChanged.AddListener(this, [show](int) { show(); });
    show();
}

GW_REGISTER_COMPONENT(BedBuildingButton);

}  // namespace gw
