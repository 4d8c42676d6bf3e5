#pragma once
// A distance roll-off curve: keys map the distance as a fraction of the source's maximum
// distance (0 at the source, 1 at maxDistance) to a gain. Between keys the gain is linear;
// before the first and after the last key it holds the end value.
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace gw {

struct RolloffCurve {
    /// (x = distance / maxDistance, y = gain), sorted by x when evaluated.
    std::vector<Vector2> keys;

    /// Gain at a normalised distance, clamped to [0, 1]. An empty curve gives 1.
    float Evaluate(float normalisedDistance) const;
    bool empty() const { return keys.empty(); }

    /// Full gain at the source falling straight to silence at maxDistance.
    static RolloffCurve Linear();
    /// Roughly inverse-distance: loud close by, a long quiet tail, silent at maxDistance.
    static RolloffCurve Natural();

    void Visit(FieldVisitor& v) { GW_FIELD(v, keys); }
};

}  // namespace gw
