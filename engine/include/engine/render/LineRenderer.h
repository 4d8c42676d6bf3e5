#pragma once
// A ribbon through a list of points that always faces the camera (the detector's wave line).
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"

namespace gw {

class LineRenderer final : public Component {
    GW_COMPONENT(LineRenderer)
public:
    /// Points in world space, or in the object's local space when useWorldSpace is false.
    bool useWorldSpace = true;
    float startWidth = 0.05f;
    float endWidth = 0.05f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool loop = false;
    /// Unlit by default; tinted by the per-point colour.
    std::shared_ptr<Material> material;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    /// Resizes the list (new points at the origin).
    void SetPositionCount(int count);
    /// Index outside the list: nothing happens.
    void SetPosition(int index, const Vector3& p);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& points);
    const std::vector<Vector3>& positions() const { return positions_; }
    /// The points in world space.
    void GetWorldPositions(std::vector<Vector3>& out) const;

    void SetWidth(float w) { startWidth = endWidth = w; }
    void SetColor(const Color& c) { startColor = endColor = c; }

    void Awake() override;
    void Visit(FieldVisitor& v) override;

private:
    std::vector<Vector3> positions_;
};

/// Leaves a fading ribbon behind its moving object (projectiles). Points older than `time`
/// seconds of game time drop off the tail.
class TrailRenderer final : public Component {
    GW_COMPONENT(TrailRenderer)
public:
    float time = 0.3f;
    float startWidth = 0.1f;
    float endWidth = 0.f;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    /// A new point is added once the object has moved this far from the last one.
    float minVertexDistance = 0.1f;
    /// While false no points are added (the existing ones still age and drop off).
    bool emitting = true;
    std::shared_ptr<Material> material;

    struct Point {
        Vector3 position;
        float time;  // game time the point was laid
    };
    const std::vector<Point>& points() const { return points_; }
    int positionCount() const { return static_cast<int>(points_.size()); }
    /// Removes every point (a pooled projectile reused elsewhere leaves no streak).
    void Clear() { points_.clear(); }

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void Visit(FieldVisitor& v) override;

private:
    std::vector<Point> points_;
};

}  // namespace gw
