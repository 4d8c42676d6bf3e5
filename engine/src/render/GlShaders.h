#pragma once
// GLSL 330 sources of the renderer's programs.
#include <string>

namespace gw::render::glsl {

/// Features of one compiled variant of the surface shader. Software rasterisers run every
/// branch of a shader, so each material gets a program with only what it uses.
struct SurfaceVariant {
    int mode = 0;      // 0 lit, 1 simple lit (sun and ambient), 2 unlit
    int overlays = 0;  // texture layers over the surface, 0..8
    bool baseMap = false;
    bool dissolve = false;
    bool shadows = false;
    bool lightSpot = false;
    bool localLights = false;
    int fog = 0;  // 0 off, 1 linear, 2 exponential
    bool cutoff = false;
    /// Procedural surface detail (concrete, asphalt, sandbags, chain-link …) chosen per vertex
    /// by the colour's alpha: see SurfaceKind in engine/render/Material.h. 0 none; 1 only
    /// chain-link's holes and the sandbags' seams; 2 also one soft blotch; 3 everything.
    int surface = 0;

    unsigned Key() const {
        return unsigned(mode) | unsigned(overlays) << 2 | unsigned(baseMap) << 6 |
               unsigned(dissolve) << 7 | unsigned(shadows) << 8 | unsigned(lightSpot) << 9 |
               unsigned(localLights) << 10 | unsigned(fog) << 11 | unsigned(cutoff) << 13 |
               unsigned(surface) << 14;
    }
};

/// The surface shader used for every mesh, line and trail.
std::string SurfaceVertex(const SurfaceVariant& v);
std::string SurfaceFragment(const SurfaceVariant& v);
/// Depth-only pass for the sun shadow map.
std::string ShadowVertex();
/// Depth-only pass laid before the opaque surfaces: the same position as SurfaceVertex, bit
/// for bit, so the surfaces pass an equal-depth test.
std::string DepthVertex();
std::string ShadowFragment();
/// Full-screen passes: the sky gradient and the final copy with colour adjustment.
/// A screen-covering triangle; atFar puts it on the far plane (the sky, drawn after opaque
/// geometry so covered pixels are not shaded).
std::string FullscreenVertex(bool atFar = false);
std::string SkyFragment();
std::string PostFragment();
/// Dear ImGui draw lists.
std::string UiVertex();
std::string UiFragment();

}  // namespace gw::render::glsl
