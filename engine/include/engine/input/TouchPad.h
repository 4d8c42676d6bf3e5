#pragma once
// A touch area for looking around: the finger's movement during a frame, in canvas units
// times sensitivity, is read as the horizontal and vertical axes (right and up positive) —
// like mouse movement, so "Mouse X"/"Mouse Y" by default. Together with swipeIn, a finger that
// pressed a button elsewhere can slide onto the pad and keep turning the view.
#include <string>

#include "engine/input/TouchControl.h"

namespace gw {

class TouchPad final : public TouchControl {
    GW_COMPONENT(TouchPad)
public:
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    float sensitivity = 0.1f;

    void Visit(FieldVisitor& v) override;

    /// Movement the coming frame will read, so far (canvas units, y up).
    Vector2 pendingDelta() const { return pending_; }
    bool Axis(std::string_view binding, float& out) const override;

protected:
    void TouchMoved(const ui::PointerEvent& e) override;
    void TouchEnded() override {}
    void AdvanceAxes() override;

private:
    Vector2 pending_{0};
    Vector2 frameDelta_{0};
};

}  // namespace gw
