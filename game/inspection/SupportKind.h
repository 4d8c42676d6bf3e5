#pragma once
// The three support consumables of a defense. The number is also the kind that the count
// events and the HUD's cooldown rings carry.
namespace gw {

enum class SupportKind {
    Barrage = 0,     // twelve shells around the point aimed at
    LaunchSlow = 1,  // one heavy projectile, launched with power 50
    LaunchFast = 2,  // one fast projectile, launched with power 100
};

inline constexpr int kSupportKindCount = 3;

}  // namespace gw
