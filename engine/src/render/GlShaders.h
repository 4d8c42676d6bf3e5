#pragma once
// GLSL 330 sources of the renderer's programs.
#include <string>

namespace gw::render::glsl {

/// The surface shader used for every mesh, line and trail: lit, simple lit or unlit by a
/// uniform, with overlays, emission, a light spot, dissolve, shadows and fog.
std::string SurfaceVertex();
std::string SurfaceFragment();
/// Depth-only pass for the sun shadow map.
std::string ShadowVertex();
std::string ShadowFragment();
/// Full-screen passes: the sky gradient and the final copy with colour adjustment.
std::string FullscreenVertex();
std::string SkyFragment();
std::string PostFragment();
/// Dear ImGui draw lists.
std::string UiVertex();
std::string UiFragment();

}  // namespace gw::render::glsl
