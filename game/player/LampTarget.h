#pragma once
// While on, puts a light spot's target 0.1 m above the point the view ray meets within 3 m;
// switched off, the target goes back to the lamp target itself.
#include <cstdint>

#include "engine/core/GameObject.h"

namespace gw {

class LightSpot;

class LampTarget final : public Component {
    GW_COMPONENT(LampTarget)
public:
    static constexpr float kReach = 3.f;

    Ref<LightSpot> spot;
    unsigned rayMask = 0xFFFFFFFFu;

    void Visit(FieldVisitor& v) override;
    void Update() override;
    void OnDisable() override;
};

}  // namespace gw
