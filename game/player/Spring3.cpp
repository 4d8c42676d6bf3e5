/*
 * Pulls position back towards zero, updating velocity first in each substep; the clamp holds
 * position but leaves velocity unchanged.
 */
#include "game/player/Spring3.h"

namespace gw {

void Spring3::Step(float deltaTime) {
    if (substeps <= 0 || deltaTime <= 0.f) return;
    const float h = deltaTime / static_cast<float>(substeps);
    for (int i = 0; i < substeps; ++i) {
        velocity -= h * (position * stiffness + velocity * damping);
        position = glm::clamp(position + h * velocity, minimum, maximum);
    }
}

}  // namespace gw
