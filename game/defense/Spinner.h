#pragma once
// Turns its object about its local up axis at a steady rate (the drones' rotors).
#include "engine/core/GameObject.h"

namespace gw {

class Spinner final : public Component {
    GW_COMPONENT(Spinner)
public:
    float degreesPerSecond = 900.f;

    void Visit(FieldVisitor& v) override { GW_FIELD(v, degreesPerSecond); }
    void Update() override;
};

}  // namespace gw
