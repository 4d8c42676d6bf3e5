#pragma once
// Physics and drawing layers the player's prefab uses.
#include <cstdint>

namespace gw::player_layers {

/// The player's own capsule and trigger: the view ray and the main camera leave it out.
constexpr int kPlayer = 8;
/// The held tool's model, drawn by the overlay camera over everything else.
constexpr int kHeldTool = 9;

constexpr std::uint32_t kViewRayMask = ~(1u << kPlayer);
constexpr std::uint32_t kMainCameraMask = ~(1u << kHeldTool);
constexpr std::uint32_t kOverlayCameraMask = 1u << kHeldTool;

}  // namespace gw::player_layers
