/*
 * Yaws the object by frame time: at 900, 15 degrees per 1/60 s.
 */
#include "game/defense/Spinner.h"

#include "engine/core/Time.h"

namespace gw {

void Spinner::Update() {
    transform()->Rotate(Vector3(0, degreesPerSecond * Time::deltaTime(), 0));
}

GW_REGISTER_COMPONENT(Spinner);

}  // namespace gw
