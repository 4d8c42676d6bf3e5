#include "game/defense/Projectile.h"

namespace gw {

// Filled in with the weapons work.
void Projectile::Launch(float) {}

GW_REGISTER_COMPONENT(Projectile);

}  // namespace gw
