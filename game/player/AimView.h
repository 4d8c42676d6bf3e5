#pragma once
// Where the player looks from: the view ray the hand-held tools and the support actions aim
// along. It is the main camera's, unless the player's interaction code installs its own view.
#include <functional>

#include "engine/render/Ray.h"

namespace gw {

class AimView {
public:
    AimView() = delete;

    /// The view ray now; false when there is no view (no camera yet).
    static bool ViewRay(Ray& out);
    /// Replaces where the view comes from (an empty function: the main camera again).
    static void SetSource(std::function<bool(Ray&)> source);
};

}  // namespace gw
