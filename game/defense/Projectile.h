#pragma once
// A pooled projectile: launched forward from where it is placed, it flies with gravity and
// checks for hits each physics step.
#include "engine/core/GameObject.h"

namespace gw {

class Projectile : public Component {
    GW_COMPONENT(Projectile)
public:
    /// Starts the flight along the object's forward axis at `power` metres per second.
    void Launch(float power);
};

}  // namespace gw
