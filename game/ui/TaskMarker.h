#pragma once
// A task marker on the HUD that points at a place in the world: over the target while it is
// in the middle of the view, else on the screen edge toward it (a target behind the camera
// is mirrored, so the marker still points to the side it lies on).
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Rect.h"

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
    /// `placed` moved to the nearest point of the usable area (width x height, centred)
    /// where a marker of `size` covers none of `keepClear` (rects in the same space: canvas
    /// units from the screen's middle, y up); `placed` itself when it is clear or nothing is.
    static Vector2 KeepClear(const Vector2& placed, const Vector2& size, float width, float height,
                             const std::vector<ui::Rect>& keepClear);

private:
    std::vector<ui::Rect> keepClear_;
    Ref<Transform> target_;
    Ref<Camera> viewCamera_;
    bool active_ = false;
};

}  // namespace gw
