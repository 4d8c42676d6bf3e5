/*
 * The bone is looked up on each call, so without one the piece keeps its last pose.
 */
#include "game/survivors/BoneFollower.h"

namespace gw {

void BoneFollower::Follow() {
    Transform* b = bone.Get();
    if (!b) return;
    transform()->SetPositionAndRotation(b->TransformPoint(offsetPosition),
                                        b->rotation() * offsetRotation);
}

GW_REGISTER_COMPONENT(BoneFollower);

}  // namespace gw
