#pragma once
// Keeps a rigid piece of a character (an arm, a sleeve, an eyebrow) on one bone of its
// procedural skeleton: each frame its world pose is the bone's pose times a fixed offset.
// Pieces of one body part stay children of the part's object, so switching the part on or
// off shows or hides all of them, while each follows its own bone.
#include "engine/core/GameObject.h"

namespace gw {

class BoneFollower final : public Component {
    GW_COMPONENT(BoneFollower)
public:
    Ref<Transform> bone;
    Vector3 offsetPosition{0};
    Quaternion offsetRotation{1, 0, 0, 0};

    void LateUpdate() override { Follow(); }
    /// Moves onto the bone now.
    void Follow();
};

}  // namespace gw
