#pragma once
// The aim ray of the hand-held tools and the support actions: from the view position along
// the normalised view forward (AimView). Each user casts it with its own length and layer
// mask.
#include <cstdint>

namespace gw {

struct RaycastHit;
class Survivor;

class ToolAim {
public:
    ToolAim() = delete;

    /// Casts the view ray; false without a view or a hit.
    static bool Cast(float distance, std::uint32_t layers, RaycastHit& hit);
    /// The survivor on the hit object or its parents, or null when nothing (or no survivor)
    /// is aimed at.
    static Survivor* AimedSurvivor(float distance, std::uint32_t layers);
};

}  // namespace gw
