#include "game/player/Rotator.h"

#include "engine/core/Time.h"

namespace gw {

void Rotator::Visit(FieldVisitor& v) {
    GW_FIELD(v, axis);
    GW_FIELD(v, speed);
}

void Rotator::Update() {
    const float step = Time::deltaTime() * speed;
    transform()->Rotate(axis * step);
    accumulated += step;
    // A full turn: start counting again (the pose is the same either way).
    if (accumulated >= 360.f) {
        accumulated = 0.f;
        transform()->SetLocalEulerAngles(transform()->localEulerAngles() - axis * 360.f);
    }
}

GW_REGISTER_COMPONENT(Rotator);

}  // namespace gw
