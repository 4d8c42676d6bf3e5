#pragma once
// Where content sits inside a rect: text in its box, children in a layout group.

namespace gw {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

namespace ui {
/// Horizontal fraction of the free space left of the content: 0, 0.5 or 1.
inline float AlignX(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
/// Vertical fraction of the free space above the content (top-down): 0, 0.5 or 1.
inline float AlignY(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }
}  // namespace ui

}  // namespace gw
