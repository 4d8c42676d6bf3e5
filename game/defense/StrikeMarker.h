#pragma once
// The marker of one barrage shell: it grows and shrinks on the ground while its shell falls
// from high above the point.
#include <string>

#include "engine/core/GameObject.h"

namespace gw {

class StrikeMarker final : public Component {
    GW_COMPONENT(StrikeMarker)
public:
    static constexpr float kDropHeight = 50.f;
    static constexpr float kShellPower = 20.f;

    // Scene settings: the shell it calls down.
    int projectileType = 0;
    std::string projectileTemplate;

    void Visit(FieldVisitor& v) override;

    /// Marks `pos` and drops the shell on it.
    void Drop(const Vector3& pos);
};

}  // namespace gw
