#pragma once
// A colour ramp over 0..1 (hair that greys with age).
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace gw {

struct GradientKey {
    float time = 0.f;
    Color colour;
    void Visit(FieldVisitor& v) {
        GW_FIELD(v, time);
        GW_FIELD(v, colour);
    }
};

struct ColourGradient {
    /// Keys in ascending time.
    std::vector<GradientKey> keys;

    /// The colour at t (clamped to 0..1), blended linearly between the neighbouring keys;
    /// white without keys.
    Color Evaluate(float t) const;

    void Visit(FieldVisitor& v) { GW_FIELD(v, keys); }
};

}  // namespace gw
