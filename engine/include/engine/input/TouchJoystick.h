#pragma once
// A virtual stick. The finger's offset from the centre of the control's rect, as a fraction
// of the half size and at most 1 long, is the stick value, read as the horizontal and vertical
// axes (right and up positive). Values inside deadZone read as 0. The handle, when set, is
// moved to show the value; it springs back when the finger lifts.
#include <string>

#include "engine/core/Object.h"
#include "engine/input/TouchControl.h"

namespace gw {

enum class JoystickAxes { Both, Horizontal, Vertical };

class TouchJoystick final : public TouchControl {
    GW_COMPONENT(TouchJoystick)
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    JoystickAxes axes = JoystickAxes::Both;
    float deadZone = 0.f;
    /// Moved within the control by value * half size * handleRange.
    Ref<RectTransform> handle;
    float handleRange = 1.f;

    void Visit(FieldVisitor& v) override;

    /// The stick right now (the frame reads the value fixed at its start).
    Vector2 value() const { return value_; }
    bool Axis(std::string_view binding, float& out) const override;

protected:
    void TouchBegan(const ui::PointerEvent& e) override { Track(e.position); }
    void TouchMoved(const ui::PointerEvent& e) override { Track(e.position); }
    void TouchEnded() override;
    void AdvanceAxes() override { frameValue_ = value_; }

private:
    void Track(const Vector2& screenPoint);
    void MoveHandle();
    Vector2 value_{0};
    Vector2 frameValue_{0};
};

}  // namespace gw
