/*
 * Update reads the stick that axisMode names into input, and LateUpdate then turns the arrow to it
 * or hides the arrow. While the group takes no raycasts, input isn't read.
 */
#include "game/ui/DirectionArrow.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameUtils.h"

namespace gw {

void DirectionArrow::Visit(FieldVisitor& v) {
    GW_FIELD(v, group);
    GW_FIELD(v, axisMode);
    GW_FIELD(v, arrow);
    GW_FIELD(v, arrowRect);
}

void DirectionArrow::Update() {
    const CanvasGroup* g = group.Get();
    if (!g || !g->blocksRaycasts) return;
    switch (axisMode) {
        case ArrowAxisMode::MoveAxis: input = GameUtils::MoveAxis(); break;
        case ArrowAxisMode::TrolleyMoveAxis: input = GameUtils::TrolleyMoveAxis(); break;
        case ArrowAxisMode::DroneMoveAxis: input = GameUtils::DroneMoveAxis(); break;
    }
}

float DirectionArrow::AngleFromUp(const Vector2& direction) {
    // atan2 of (cross, dot) with up = (0, 1): counter-clockwise positive.
    return std::atan2(-direction.x, direction.y) * math::kRad2Deg;
}

void DirectionArrow::LateUpdate() {
    GameObject* a = arrow.Get();
    // A centred stick has length 0 and fails this test, so no angle is taken from it.
    if (glm::length(input) > kShowLength) {
        if (a) a->SetActive(true);
        if (RectTransform* rect = arrowRect.Get())
            rect->transform()->SetLocalEulerAngles(Vector3(0, 0, AngleFromUp(input)));
    } else if (a) {
        a->SetActive(false);
    }
}

GW_REGISTER_COMPONENT(DirectionArrow);

}  // namespace gw
