#pragma once
// What of a survivor's marks and tints a camera can see right now, worked out from the same
// meshes, materials and camera the renderer draws with (so it needs no GPU and runs headless):
// a mark counts as seen when enough of its painted pixels lie on screen, on surfaces facing
// the camera, with nothing of the survivor in front (clothing the reveal lamp has dissolved no
// longer hides anything), and together cover enough pixels to be made out.
#include <string>
#include <vector>

#include "game/survivors/SurvivorTypes.h"

namespace gw {

class Camera;
class Survivor;

/// One painted mark as the camera sees it.
struct MarkSighting {
    MarkKind kind = MarkKind::NotInfectorMarkA;
    /// The checklist's category (0 not-infector, 1 possible, 2 definite) and value.
    int category = 0;
    int value = 0;
    BodySlot slot = BodySlot::Body;
    int placement = 0;
    /// Share of the painted samples inside the picture, on surfaces turned to the camera, and
    /// not hidden by anything of the survivor in front.
    float onScreen = 0, facing = 0, uncovered = 0;
    /// Side of a square as large as the painted area that passes all three, in pixels.
    float pixels = 0;
    bool visible = false;
    /// Why not: "off screen", "facing away", "covered", "too small" (empty when visible).
    std::string reason;
    /// What hid the first covered sample (an object's name), for telling why.
    std::string coveredBy;
};

/// A coloured eye or skin as the camera sees it, matched to the nearest checklist colour.
struct TintSighting {
    /// "eyes", "face" or "skin".
    std::string where;
    /// The checklist's category and value of the colour seen (-1: the ordinary colour).
    int category = -1;
    int value = -1;
    float pixels = 0;
    bool visible = false;
};

class MarkSight {
public:
    MarkSight() = delete;

    /// Painted samples must add up to a square at least this many pixels across.
    static constexpr float kMinPixels = 6.f;
    /// Samples per side of a mark's picture.
    static constexpr int kSamples = 10;
    /// A renderer dissolved this far (by the reveal effect) hides nothing.
    static constexpr float kDissolvedAt = 0.95f;

    /// Every mark the survivor carries, seen or not.
    static std::vector<MarkSighting> Marks(const Survivor& survivor, const Camera& camera);
    /// Eyes, face and body skin when their colour differs from the ordinary one.
    static std::vector<TintSighting> Tints(const Survivor& survivor, const Camera& camera);
};

}  // namespace gw
