#pragma once
// The pool of projectiles, impact effects and strike markers that the weapons and the
// support actions share. Pooled objects are reused, never destroyed.
#include <string>

#include "engine/core/GameObject.h"
#include "game/core/SceneSingleton.h"

namespace gw {

class Projectile;
class StrikeMarker;

class EffectPool final : public Component, public SceneSingleton<EffectPool> {
    GW_COMPONENT(EffectPool)
public:
    /// An idle projectile of `bulletType` (activated), or a new one made from `bulletPre`.
    Projectile* GetProjectile(int bulletType, const std::string& bulletPre);
    /// An idle strike marker (activated), or a new one made from `markerPre`.
    StrikeMarker* GetStrikeMarker(const std::string& markerPre);
};

}  // namespace gw
