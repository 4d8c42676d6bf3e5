/*
 * Finds the two keys around the asked time and blends their values, straight or along a cubic
 * whose end slopes come from the neighbouring keys; the search relies on keys sorted by time.
 */
#include "game/inspection/AnimationCurve.h"

#include <cmath>

namespace gw {

namespace {

/// Slope at key i from its neighbours (Catmull-Rom style); ends take the one-sided slope.
float Slope(const std::vector<CurveKey>& keys, std::size_t i) {
    const std::size_t last = keys.size() - 1;
    const CurveKey& a = keys[i == 0 ? 0 : i - 1];
    const CurveKey& b = keys[i == last ? last : i + 1];
    const float span = b.time - a.time;
    return span > 0.f ? (b.value - a.value) / span : 0.f;
}

}  // namespace

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.f;
    // NaN fails every comparison, so without this test it would pass both end checks, and with a
    // single key the search would then read keys[1] out of bounds.
    if (std::isnan(time) || time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    std::size_t i = 1;
    while (i < keys.size() && keys[i].time < time) ++i;
    const CurveKey& k0 = keys[i - 1];
    const CurveKey& k1 = keys[i];
    const float span = k1.time - k0.time;
    if (span <= 0.f) return k1.value;
    const float t = (time - k0.time) / span;
    if (!smooth) return k0.value + (k1.value - k0.value) * t;
    // Slopes are per unit of time while t runs 0..1 inside the segment, so they are scaled by its
    // length: slope 2 over a span of 0.5 gives 1.
    const float m0 = Slope(keys, i - 1) * span;
    const float m1 = Slope(keys, i) * span;
    const float t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * k0.value + (t3 - 2 * t2 + t) * m0 +
           (-2 * t3 + 3 * t2) * k1.value + (t3 - t2) * m1;
}

AnimationCurve AnimationCurve::Constant(float value) {
    return {{{0.f, value}, {1.f, value}}, false};
}

AnimationCurve AnimationCurve::Linear(float fromValue, float toValue) {
    return {{{0.f, fromValue}, {1.f, toValue}}, false};
}

}  // namespace gw
