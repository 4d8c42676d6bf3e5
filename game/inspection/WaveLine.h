#pragma once
// The detector's wave: a line of points along the local z axis whose heights follow a shape
// curve that scrolls along it. The points are made once; each redraw rewrites only the
// heights.
#include <vector>

#include "engine/core/GameObject.h"
#include "game/inspection/AnimationCurve.h"

namespace gw {

class LineRenderer;

class WaveLine final : public Component {
    GW_COMPONENT(WaveLine)
public:
    // Scene settings.
    Ref<LineRenderer> line;
    int pointCount = 100;
    float scrollSpeed = 1.f;
    float amplitude = 0.5f;
    /// Metres along z the line spans.
    float length = 20.f;
    /// One period of the wave over 0..1 (a sine by default).
    AnimationCurve shapeCurve{{{0.f, 0.f}, {0.25f, 1.f}, {0.5f, 0.f}, {0.75f, -1.f}, {1.f, 0.f}},
                              true};

    std::vector<Vector3> points;
    float offset = 0.f;

    void Visit(FieldVisitor& v) override;
    /// Lays out the points and hides the line's object (the detector shows it in use).
    void Awake() override;
    /// Scrolls by this frame's time and writes the heights to the line.
    void Redraw();
};

}  // namespace gw
