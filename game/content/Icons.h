#pragma once
// The pictures of the tool bar, the drone's weapon slots and the building window, drawn in code
// as white shapes on a transparent ground so each Image tints them with its own colour. Scene
// files name them through the `icon` field of tools, weapons and buildings:
//   tools      "Multitool", "RevealLamp", "Detector", "Magnifier", "RapidTestKit"
//   weapons    "Rifle", "Rotary", "Launcher"
//   buildings  "IconGenerator", "IconBed", "IconStorage", "IconStock", "IconShelf", "IconDefense"
//   figures    "IconPower", "IconCrate", "IconCapacity" (the building window's value rows)
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"

namespace gw {

class SpriteLibrary;

namespace icons {

/// Every icon name above, in a fixed order.
const std::vector<std::string>& Names();
/// A `size` x `size` picture of that icon, or null for a name not listed above.
std::shared_ptr<Texture2D> Draw(const std::string& name, int size = 96);
/// Puts every icon into the sprite library (names already there are kept).
void RegisterAll(SpriteLibrary& sprites);

}  // namespace icons
}  // namespace gw
