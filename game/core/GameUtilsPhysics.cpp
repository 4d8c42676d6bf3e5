// The physics pull of GameUtils, used to carry bodies in front of the player.
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameUtils.h"

namespace gw {

void GameUtils::DriveBodyTowards(const Vector3& wPos, Rigidbody* rig, float power, float velMult,
                                 const Vector3* rigLocalPos) {
    if (!rig) return;
    const Vector3 source =
        rigLocalPos ? rig->transform()->TransformPoint(*rigLocalPos) : rig->transform()->position();
    rig->SetVelocity(
        DriveVelocity(wPos, source, rig->velocity(), power, velMult, Time::fixedDeltaTime()));
}

}  // namespace gw
