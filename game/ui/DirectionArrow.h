#pragma once
// An arrow over a joystick that shows the direction of the stick while it is pushed far
// enough (beyond 0.9 of its range).
#include "engine/core/GameObject.h"

namespace gw {

class CanvasGroup;
class RectTransform;

enum class ArrowAxisMode { MoveAxis = 0, TrolleyMoveAxis = 1, DroneMoveAxis = 2 };

class DirectionArrow final : public Component {
    GW_COMPONENT(DirectionArrow)
public:
    static constexpr float kShowLength = 0.9f;

    // Scene settings.
    Ref<CanvasGroup> group;
    ArrowAxisMode axisMode = ArrowAxisMode::MoveAxis;
    Ref<GameObject> arrow;
    Ref<RectTransform> arrowRect;

    void Visit(FieldVisitor& v) override;
    void Update() override;
    void LateUpdate() override;

    Vector2 input{0, 0};
    /// Signed angle in degrees from straight up to `direction`, counter-clockwise positive.
    static float AngleFromUp(const Vector2& direction);
};

}  // namespace gw
