#include "game/base/UpgradeOffer.h"

namespace gw {

// Filled in with the supplies shop work.
void UpgradeOffer::Load() {}
void UpgradeOffer::Save() {}

GW_REGISTER_COMPONENT(UpgradeOffer);

}  // namespace gw
