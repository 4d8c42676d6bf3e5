#pragma once
// A defense of the gate: while built and powered it scales the damage the gate takes.
#include <vector>

#include "game/base/PoweredBuilding.h"

namespace gw {

class DefenseBuilding final : public PoweredBuilding {
    GW_COMPONENT(DefenseBuilding)
public:
    std::vector<float> damageFactor;  // per level; below 1 softens the hits

    void Visit(FieldVisitor& v) override;

    /// The factor of its level; 1 (no effect) while not built.
    float DamageFactor() const { return Built() ? AtLevel(damageFactor, 1.f) : 1.f; }

    std::vector<int> LevelValues() const override;
};

}  // namespace gw
