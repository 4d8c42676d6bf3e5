#include "game/base/SupplyShelf.h"

namespace gw {

// Filled in with the base work.
void SupplyShelf::RemoveItem(SupplyItem*) {}

GW_REGISTER_COMPONENT(SupplyShelf);

}  // namespace gw
