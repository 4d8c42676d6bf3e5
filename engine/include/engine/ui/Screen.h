#pragma once
// The size of the screen the UI lays out for, in pixels. The platform layer sets it from the
// window (and again on every resize); tests set it to try other shapes. Without a window it
// is 1920 x 1080. The value belongs to the current engine.
#include "engine/core/Math.h"

namespace gw {

class Screen {
public:
    static constexpr int kDefaultWidth = 1920;
    static constexpr int kDefaultHeight = 1080;

    static int width();
    static int height();
    static Vector2 size() { return {static_cast<float>(width()), static_cast<float>(height())}; }
    /// Sizes below one pixel are raised to one.
    static void SetSize(int width, int height);
};

}  // namespace gw
