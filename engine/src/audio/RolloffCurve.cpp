#include "engine/audio/RolloffCurve.h"

#include <algorithm>

namespace gw {

float RolloffCurve::Evaluate(float x) const {
    if (keys.empty()) return 1.f;
    // Scene data may list keys in any order; a curve is a handful of keys, so sorting a
    // copy here is cheaper than keeping a sorted invariant everywhere the keys are edited.
    bool sorted = std::is_sorted(keys.begin(), keys.end(),
                                 [](const Vector2& a, const Vector2& b) { return a.x < b.x; });
    std::vector<Vector2> local;
    const std::vector<Vector2>* k = &keys;
    if (!sorted) {
        local = keys;
        std::stable_sort(local.begin(), local.end(),
                         [](const Vector2& a, const Vector2& b) { return a.x < b.x; });
        k = &local;
    }
    const auto& ks = *k;
    float y;
    if (!(x > ks.front().x)) {
        y = ks.front().y;
    } else if (x >= ks.back().x) {
        y = ks.back().y;
    } else {
        auto hi = std::upper_bound(ks.begin(), ks.end(), x,
                                   [](float v, const Vector2& key) { return v < key.x; });
        auto lo = hi - 1;
        float span = hi->x - lo->x;
        float t = span > 0.f ? (x - lo->x) / span : 1.f;
        y = lo->y + (hi->y - lo->y) * t;
    }
    return std::clamp(y, 0.f, 1.f);
}

RolloffCurve RolloffCurve::Linear() { return RolloffCurve{{{0.f, 1.f}, {1.f, 0.f}}}; }

RolloffCurve RolloffCurve::Natural() {
    // Close to 1/(1 + 20x), bent down to reach silence exactly at the maximum distance.
    return RolloffCurve{{{0.f, 1.f},
                         {0.02f, 0.72f},
                         {0.05f, 0.5f},
                         {0.1f, 0.33f},
                         {0.2f, 0.19f},
                         {0.4f, 0.09f},
                         {0.7f, 0.03f},
                         {1.f, 0.f}}};
}

}  // namespace gw
