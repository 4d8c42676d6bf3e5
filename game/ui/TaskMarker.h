#pragma once
// A task marker on the HUD that points at a place in the world: over the target while it is
// in the middle of the view, else on the screen edge toward it (a target behind the camera
// is mirrored, so the marker still points to the side it lies on).
#include <string>

#include "engine/core/GameObject.h"

namespace gw {

class Camera;
class CanvasGroup;
class RectTransform;

class TaskMarker final : public Component {
    GW_COMPONENT(TaskMarker)
public:
    /// Keeps the marker this many canvas units off the very edge (both sides together).
    static constexpr float kEdgeMargin = 105.f;

    // Scene settings (group and markerRect default to the marker's own).
    Ref<CanvasGroup> group;
    Ref<RectTransform> markerRect;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void LateUpdate() override;

    void SetActive(bool value);
    bool IsActive() const { return active_; }
    void SetTarget(Transform* target);
    Transform* Target() const { return target_.Get(); }
    void SetViewCamera(Camera* camera);

    float usableWidth = 0.f;
    float usableHeight = 0.f;

    /// Where a marker goes for a viewport point (x, y 0..1, z depth) in a usable area of
    /// width x height centred on the screen: the proportional point inside the middle, the
    /// edge point toward the target otherwise.
    static Vector2 Placement(const Vector3& viewPoint, float width, float height);

private:
    Ref<Transform> target_;
    Ref<Camera> viewCamera_;
    bool active_ = false;
};

}  // namespace gw
