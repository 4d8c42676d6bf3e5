/*
 * Lays evenly spaced points along z once and, on each Redraw, samples a scrolling curve for their
 * heights.
 */
#include "game/inspection/WaveLine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"

namespace gw {

void WaveLine::Visit(FieldVisitor& v) {
    GW_FIELD(v, line);
    GW_FIELD(v, pointCount);
    GW_FIELD(v, scrollSpeed);
    GW_FIELD(v, amplitude);
    GW_FIELD(v, length);
    GW_FIELD(v, shapeCurve);
}

void WaveLine::Awake() {
    if (!line) line = GetComponent<LineRenderer>();
    // A negative count becomes an empty line, and at zero the loop with its division never runs.
    // With 100 points over 20 m the spacing is 0.2, so the last point lies at 19.8, not 20.
    const int count = std::max(pointCount, 0);
    points.assign(static_cast<std::size_t>(count), Vector3(0));
    for (int i = 0; i < count; ++i)
        points[static_cast<std::size_t>(i)] =
            Vector3(0, 0, static_cast<float>(i) / static_cast<float>(count) * length);
    if (LineRenderer* l = line.Get()) l->SetPositions(points);
    gameObject()->SetActive(false);
}

void WaveLine::Redraw() {
    offset += Time::deltaTime() * scrollSpeed;
    offset -= std::floor(offset);  // only the fraction matters; keeps precision over a long use
    const float count = static_cast<float>(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        float at = static_cast<float>(i) / count + offset;
        // Wraps the sample back into one period: with 100 points and offset 0.5, point 75 gives
        // 1.25, then 0.25, where the default curve is 1 and the height is the full amplitude.
        at -= std::floor(at);
        points[i].y = shapeCurve.Evaluate(at) * amplitude;
    }
    if (LineRenderer* l = line.Get()) l->SetPositions(points);
}

GW_REGISTER_COMPONENT(WaveLine);

}  // namespace gw
