#pragma once
// Turns its object about an axis at a steady speed (fans, radar dishes).
#include "engine/core/GameObject.h"

namespace gw {

class Rotator final : public Component {
    GW_COMPONENT(Rotator)
public:
    Vector3 axis{0, 1, 0};
    /// Degrees per second.
    float speed = 10.f;
    float accumulated = 0.f;

    void Visit(FieldVisitor& v) override;
    void Update() override;
};

}  // namespace gw
