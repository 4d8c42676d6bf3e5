#pragma once
// A curve of keys (time, value) read between its keys by smooth (cubic Hermite) or linear
// interpolation; before the first key and after the last the end values hold. Tools use it
// over 0..1 for pulses and wave shapes.
#include <vector>

#include "engine/core/Fields.h"

namespace gw {

struct CurveKey {
    float time = 0.f;
    float value = 0.f;
    void Visit(FieldVisitor& v) {
        GW_FIELD(v, time);
        GW_FIELD(v, value);
    }
};

struct AnimationCurve {
    /// Keys in increasing time order.
    std::vector<CurveKey> keys;
    /// Smooth between keys (slopes from the neighbours); otherwise straight lines.
    bool smooth = true;

    void Visit(FieldVisitor& v) {
        GW_FIELD(v, keys);
        GW_FIELD(v, smooth);
    }

    /// The value at `time`; 0 without keys.
    float Evaluate(float time) const;

    static AnimationCurve Constant(float value);
    static AnimationCurve Linear(float fromValue, float toValue);
};

}  // namespace gw
