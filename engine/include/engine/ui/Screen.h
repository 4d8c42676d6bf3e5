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

    // The player's interface and text size (1: as the layouts were made).
    static constexpr float kMinInterfaceScale = 0.5f;
    static constexpr float kMaxInterfaceScale = 2.f;
    /// Multiplies the scale of every root canvas (see Canvas::fitScreen); held to
    /// [kMinInterfaceScale, kMaxInterfaceScale], anything else (NaN) is 1.
    static float interfaceScale();
    static void SetInterfaceScale(float scale);
    /// Every label's font size is multiplied by `factor` (0.5..2, else 1) and drawn at least
    /// `minimumAt1080` pixels high on a screen 1080 pixels high (in proportion on others;
    /// 0: no minimum).
    static void SetTextScale(float factor, float minimumAt1080 = 0.f);
    static float textScale();
    /// The pixel height a label of `fontSize` canvas units draws at, where one canvas unit
    /// is `pixelsPerUnit` screen pixels: the one place the text size applies.
    static float TextPixelSize(float fontSize, float pixelsPerUnit);
};

}  // namespace gw
