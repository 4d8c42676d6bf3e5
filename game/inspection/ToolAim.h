#pragma once
// The aim ray of the hand-held tools and the support actions: from the view position along
// the normalised view forward. Each user casts it with its own length and layer mask. The
// view is the main camera's unless the player's interaction code installs its own.
#include <cstdint>
#include <functional>

#include "engine/render/Ray.h"

namespace gw {

struct RaycastHit;
class Survivor;

class ToolAim {
public:
    ToolAim() = delete;

    /// The view ray now; false when there is no view (no camera yet).
    static bool ViewRay(Ray& out);
    /// Replaces where the view comes from (an empty function: the main camera again).
    static void SetViewSource(std::function<bool(Ray&)> source);

    /// Casts the view ray; false without a view or a hit.
    static bool Cast(float distance, std::uint32_t layers, RaycastHit& hit);
    /// The survivor on the hit object or its parents, or null when nothing (or no survivor)
    /// is aimed at.
    static Survivor* AimedSurvivor(float distance, std::uint32_t layers);
};

}  // namespace gw
