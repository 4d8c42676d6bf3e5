#pragma once
// One marker of a line of strikes: it grows on the ground, shrinks, then calls a fast shell
// straight down onto its point.
#include <string>

#include "engine/core/GameObject.h"

namespace gw {

class LineStrikeMarker final : public Component {
    GW_COMPONENT(LineStrikeMarker)
public:
    static constexpr float kDropHeight = 50.f;
    static constexpr float kShellPower = 150.f;

    int projectileType = 0;
    std::string projectileTemplate;

    void Visit(FieldVisitor& v) override;

    void Drop(const Vector3& pos);

private:
    void Fire();
};

}  // namespace gw
