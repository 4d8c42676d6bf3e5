/*
 * Walks the keys in order and blends the first pair whose later key reaches t.
 */
#include "game/survivors/ColourGradient.h"

namespace gw {

Color ColourGradient::Evaluate(float t) const {
    if (keys.empty()) return Color::White();
    t = math::Clamp01(t);
    if (t <= keys.front().time) return keys.front().colour;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const GradientKey& a = keys[i - 1];
        const GradientKey& b = keys[i];
        if (t <= b.time) {
            const float span = b.time - a.time;
            // Keys at 0.2 and 0.6 with t = 0.3 give 0.1 / 0.4 = 0.25. The 1 is reached only with
            // keys out of order.
            const float f = span > 0.f ? (t - a.time) / span : 1.f;
            return {math::Lerp(a.colour.r, b.colour.r, f), math::Lerp(a.colour.g, b.colour.g, f),
                    math::Lerp(a.colour.b, b.colour.b, f), math::Lerp(a.colour.a, b.colour.a, f)};
        }
    }
    return keys.back().colour;
}

}  // namespace gw
