#pragma once
// The first-person camera rig: holder, view pivot, the bob transform and the cameras.
#include "engine/core/GameObject.h"

namespace gw {

class CameraRig final : public Component {
    GW_COMPONENT(CameraRig)
public:
    /// The transform that receives the bob, spring and shake offsets.
    Ref<Transform> bobTransform;

    void Visit(FieldVisitor& v) override;
};

}  // namespace gw
