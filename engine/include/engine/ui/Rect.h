#pragma once
// Rectangles and 2D affine transforms of the UI.
//
// Two spaces appear throughout the UI:
//  - screen space: pixels, origin at the top-left of the window, y down (as SDL and ImGui);
//  - a widget's local space: canvas units, origin at the widget's pivot, y up.
// A Rect holds its minimum corner and size in whichever space it is given.
#include <glm/mat3x3.hpp>

#include "engine/core/Math.h"

namespace gw::ui {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Minimum edges included, maximum edges excluded, so neighbouring rects never share a point.
    bool Contains(const Vector2& p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    bool operator==(const Rect&) const = default;
};

/// 2D affine transform as a 3x3 matrix acting on (x, y, 1).
using Affine2 = glm::mat3;

inline Vector2 Apply(const Affine2& m, const Vector2& p) {
    glm::vec3 r = m * glm::vec3(p, 1.f);
    return {r.x, r.y};
}
/// Applies only the linear part (for deltas and directions).
inline Vector2 ApplyLinear(const Affine2& m, const Vector2& d) {
    glm::vec3 r = m * glm::vec3(d, 0.f);
    return {r.x, r.y};
}
inline Affine2 Translation(const Vector2& t) {
    Affine2 m(1.f);
    m[2] = glm::vec3(t, 1.f);
    return m;
}
/// Rotation about the origin by `degrees`, counter-clockwise in a y-up space.
inline Affine2 Rotation(float degrees) {
    float c = std::cos(degrees * math::kDeg2Rad), s = std::sin(degrees * math::kDeg2Rad);
    Affine2 m(1.f);
    m[0] = glm::vec3(c, s, 0);
    m[1] = glm::vec3(-s, c, 0);
    return m;
}
inline Affine2 Scaling(const Vector2& s) {
    Affine2 m(1.f);
    m[0][0] = s.x;
    m[1][1] = s.y;
    return m;
}

}  // namespace gw::ui
