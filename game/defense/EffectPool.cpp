#include "game/defense/EffectPool.h"

namespace gw {

// Filled in with the weapons work.
Projectile* EffectPool::GetProjectile(int, const std::string&) {
    return nullptr;
}
// Filled in with the weapons work.
StrikeMarker* EffectPool::GetStrikeMarker(const std::string&) {
    return nullptr;
}

GW_REGISTER_COMPONENT(EffectPool);

}  // namespace gw
