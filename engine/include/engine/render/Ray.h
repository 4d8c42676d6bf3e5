#pragma once
// A half-line in world space: what a camera shoots through a screen point.
#include "engine/core/Math.h"

namespace gw {

struct Ray {
    Vector3 origin{0};
    Vector3 direction{0, 0, 1};  // unit length

    Ray() = default;
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(math::SafeNormalize(d)) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// Axis-aligned box, centre and half-size.
struct Bounds {
    Vector3 center{0};
    Vector3 extents{0};

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.f; }
    static Bounds FromMinMax(const Vector3& lo, const Vector3& hi) {
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    void Encapsulate(const Vector3& p) {
        Vector3 lo = glm::min(min(), p), hi = glm::max(max(), p);
        *this = FromMinMax(lo, hi);
    }
    bool Contains(const Vector3& p) const {
        Vector3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    /// The box that holds this one after the affine transform `m`.
    Bounds Transformed(const Matrix4& m) const;
};

}  // namespace gw
