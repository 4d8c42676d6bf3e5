#pragma once
// The marker of one barrage shell: it grows and shrinks on the ground while its shell falls
// from high above the point.
#include "engine/core/GameObject.h"

namespace gw {

class StrikeMarker final : public Component {
    GW_COMPONENT(StrikeMarker)
public:
    /// Marks `pos` and drops the shell on it.
    void Drop(const Vector3& pos);
};

}  // namespace gw
