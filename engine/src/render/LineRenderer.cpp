/*
 * Holds the points of lines and trails; both components register with the Renderer on Awake, and
 * neither draws here. A line's points are set by its owner and turned into world space on request.
 * A trail records its own position in LateUpdate and drops points by age.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace gw {

GW_REGISTER_COMPONENT(LineRenderer);
GW_REGISTER_COMPONENT(TrailRenderer);

// ---- LineRenderer ----

void LineRenderer::Awake() {
    Renderer::Get().Register(this);
}

void LineRenderer::SetPositionCount(int count) {
    // A negative count acts as 0. Shrinking cuts points off the end and growing adds points at the
    // origin.
    positions_.resize(std::max(0, count), Vector3(0));
}

void LineRenderer::SetPosition(int index, const Vector3& p) {
    // Does not grow the list: call SetPositionCount first, or the point is dropped.
    if (index < 0 || index >= positionCount()) return;
    positions_[index] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3(0);
    return positions_[index];
}

void LineRenderer::SetPositions(const std::vector<Vector3>& points) {
    positions_ = points;
}

void LineRenderer::GetWorldPositions(std::vector<Vector3>& out) const {
    out.clear();
    if (useWorldSpace) {
        out = positions_;
        return;
    }
    // Local points are transformed on each call, so the line follows its object as it moves.
    Matrix4 m = transform()->localToWorldMatrix();
    for (auto& p : positions_) out.push_back(Vector3(m * Vector4(p, 1.f)));
}

void LineRenderer::Visit(FieldVisitor& v) {
    GW_FIELD(v, useWorldSpace);
    GW_FIELD(v, startWidth);
    GW_FIELD(v, endWidth);
    GW_FIELD(v, startColor);
    GW_FIELD(v, endColor);
    GW_FIELD(v, loop);
    std::size_t n = positions_.size();
    if (v.BeginArray("positions", n)) {
        // Resized before the loop, which only visits elements that already exist.
        if (v.Loading()) positions_.resize(n);
        for (auto& p : positions_) v.Value(nullptr, p);
        v.EndArray();
    }
}

// ---- TrailRenderer ----

void TrailRenderer::Awake() {
    Renderer::Get().Register(this);
}

void TrailRenderer::OnEnable() {
    // Old points would otherwise be joined to the new place by a long streak.
    points_.clear();
}

void TrailRenderer::LateUpdate() {
    float now = Time::time();
    // Runs before the emitting check, so a trail that stopped emitting still fades away.
    std::erase_if(points_, [&](const Point& p) { return now - p.time > time; });
    if (!emitting) return;
    Vector3 here = transform()->position();
    // Distance is measured from the last stored point, not the last frame, so slow movement adds
    // up until it leaves a point.
    if (points_.empty() || glm::length(here - points_.back().position) >= minVertexDistance)
        points_.push_back({here, now});
}

void TrailRenderer::Visit(FieldVisitor& v) {
    GW_FIELD(v, time);
    GW_FIELD(v, startWidth);
    GW_FIELD(v, endWidth);
    GW_FIELD(v, startColor);
    GW_FIELD(v, endColor);
    GW_FIELD(v, minVertexDistance);
    GW_FIELD(v, emitting);
}

}  // namespace gw
