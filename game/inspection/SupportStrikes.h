#pragma once
// What the drone's support orders need of the defense's effects: a barrage shell's strike
// marker dropped on a point, and a projectile made ready and sent off. The effect pool is the
// one of a game scene; the equipment manager reaches it through SceneSingleton<SupportStrikes>.
#include <string>

#include "engine/core/GameObject.h"

namespace gw {

class SupportStrikes : public Component {
public:
    static constexpr const char* kTypeName = "SupportStrikes";

    /// A strike marker made from the prefab falls on the point.
    virtual void DropShellMarker(const std::string& markerTemplate, const Vector3& point) = 0;
    /// An idle projectile of the type, made active (or a new one from the prefab), to be placed
    /// and then sent off with LaunchProjectile; null when none can be made.
    virtual Transform* ReadyProjectile(int type, const std::string& projectileTemplate) = 0;
    /// Sends off a projectile that ReadyProjectile gave.
    virtual void LaunchProjectile(Transform* projectile, float power) = 0;
};

}  // namespace gw
