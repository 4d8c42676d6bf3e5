#pragma once
// The one seeded game generator (pcg32). A seed plus the same inputs reproduces a run.
#include <cstdint>

#include "engine/core/Math.h"

namespace gw {

class Random {
public:
    static void Seed(std::uint64_t seed);
    /// Integer in [min, max); min when max <= min.
    static int Range(int min, int max);
    /// Float in [min, max], both ends included.
    static float Range(float min, float max);
    /// Float in [0, 1].
    static float Value();
    static std::uint32_t NextUInt();
    static Vector3 InsideUnitSphere();
    static Vector2 InsideUnitCircle();
};

}  // namespace gw
