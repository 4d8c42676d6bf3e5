/*
 * Turns pointer events on UI controls into button and axis input. A control registers as an input
 * source while enabled; the pointer handlers record touches as they come, Advance moves them into
 * per-frame state, and Button and Axis answer by binding name. TouchControl follows one pointer at
 * a time and hands its movement to the derived control: the joystick reports a position, the pad
 * the distance swiped.
 */
#include "engine/input/TouchControl.h"

#include "InputSystem.h"
#include "engine/input/TouchButton.h"
#include "engine/input/TouchJoystick.h"
#include "engine/input/TouchPad.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

namespace gw {

GW_REGISTER_COMPONENT(TouchButton);
GW_REGISTER_COMPONENT(TouchJoystick);
GW_REGISTER_COMPONENT(TouchPad);

// ---- TouchControl ----

void TouchControl::Visit(FieldVisitor& v) {
    GW_FIELD(v, buttonName);
    GW_FIELD(v, swipeIn);
}

RectTransform* TouchControl::rectTransform() const { return GetComponent<RectTransform>(); }

void TouchControl::SetVisible(bool visible) {
    if (CanvasGroup* g = GetComponent<CanvasGroup>()) {
        g->SetShown(visible);
        // The object stays active when a CanvasGroup hides it, so the touch has to be ended here.
        if (!visible) EndTouch();
    } else {
        gameObject()->SetActive(visible);
    }
}

bool TouchControl::IsVisible() const { return ui::IsShown(gameObject()); }

void TouchControl::OnEnable() { input::InputSystem::Get().AddSource(this, this); }

void TouchControl::OnDisable() {
    EndTouch();
    state_.Clear();
    // Find returns null when there is no current engine, where Get would still ask for one.
    if (auto* s = input::InputSystem::Find()) s->RemoveSource(this);
}

void TouchControl::OnPointerDown(const ui::PointerEvent& e) {
    if (isTouched()) return;  // one finger at a time
    pointerId_ = e.pointerId;
    state_.Press();
    TouchBegan(e);
}

void TouchControl::OnDrag(const ui::PointerEvent& e) {
    // Movement of a second finger is ignored, since pointerId_ belongs to the first one that went
    // down.
    if (e.pointerId == pointerId_) TouchMoved(e);
}

void TouchControl::OnPointerUp(const ui::PointerEvent& e) {
    if (e.pointerId == pointerId_) EndTouch();
}

void TouchControl::EndTouch() {
    if (!isTouched()) return;
    pointerId_ = kNoPointer;
    state_.Release();
    TouchEnded();
}

void TouchControl::Advance(float) {
    // Catches a control hidden by other means than SetVisible, whose finger would otherwise keep
    // it pressed.
    if (isTouched() && !IsVisible()) EndTouch();
    state_.Advance();
    AdvanceAxes();
}

bool TouchControl::Button(std::string_view binding, ButtonFrame& out) const {
    if (buttonName.empty() || binding != buttonName) return false;
    out = {state_.held(), state_.wasHeld()};
    return true;
}

// ---- TouchJoystick ----

void TouchJoystick::Visit(FieldVisitor& v) {
    TouchControl::Visit(v);
    GW_FIELD(v, horizontalAxis);
    GW_FIELD(v, verticalAxis);
    GW_FIELD(v, axes);
    GW_FIELD(v, deadZone);
    GW_FIELD(v, handle);
    GW_FIELD(v, handleRange);
}

bool TouchJoystick::Axis(std::string_view binding, float& out) const {
    // An empty axis name means the direction is unused, so it must not match an empty binding.
    if (!horizontalAxis.empty() && binding == horizontalAxis) {
        out = frameValue_.x;
        return true;
    }
    if (!verticalAxis.empty() && binding == verticalAxis) {
        out = frameValue_.y;
        return true;
    }
    return false;
}

void TouchJoystick::Track(const Vector2& screenPoint) {
    RectTransform* rt = rectTransform();
    Vector2 local;
    if (!rt || !rt->ScreenToLocal(screenPoint, local)) return;
    ui::Rect r = rt->rect();
    Vector2 half = r.size() * 0.5f;
    // A rect without area would divide by zero below, so the last value is kept.
    if (half.x <= 0 || half.y <= 0) return;
    // Scales each direction by its own half size: in a 200 by 100 rect, an offset of (100, 50)
    // from the centre gives (1, 1).
    Vector2 v = (local - r.center()) / half;
    if (axes == JoystickAxes::Horizontal) v.y = 0;
    if (axes == JoystickAxes::Vertical) v.x = 0;
    float len = glm::length(v);
    // Limits the value to the unit circle, so (1, 1) with length 1.41 becomes about (0.71, 0.71).
    if (len > 1.f) v /= len;
    // Values past the dead zone are not rescaled: with 0.2, the output steps from 0 to just over
    // 0.2.
    if (len <= deadZone) v = Vector2(0);
    value_ = v;
    MoveHandle();
}

void TouchJoystick::TouchEnded() {
    value_ = Vector2(0);
    MoveHandle();
}

void TouchJoystick::MoveHandle() {
    RectTransform* h = handle.Get();
    RectTransform* rt = rectTransform();
    if (!h || !rt) return;
    // At value 1 and handleRange 1 the handle moves half the rect's size, which is 100 units for a
    // width of 200.
    h->anchoredPosition = value_ * rt->rect().size() * 0.5f * handleRange;
}

// ---- TouchPad ----

void TouchPad::Visit(FieldVisitor& v) {
    TouchControl::Visit(v);
    GW_FIELD(v, horizontalAxis);
    GW_FIELD(v, verticalAxis);
    GW_FIELD(v, sensitivity);
}

bool TouchPad::Axis(std::string_view binding, float& out) const {
    if (!horizontalAxis.empty() && binding == horizontalAxis) {
        out = frameDelta_.x * sensitivity;
        return true;
    }
    if (!verticalAxis.empty() && binding == verticalAxis) {
        out = frameDelta_.y * sensitivity;
        return true;
    }
    return false;
}

void TouchPad::TouchMoved(const ui::PointerEvent& e) {
    // Canvas units, so a swipe across the same share of the screen turns as far on any size.
    float scale = 1.f;
    if (RectTransform* rt = rectTransform())
        if (Canvas* c = rt->canvas()) scale = c->scaleFactor();
    // Adds up, since several drags can arrive in one frame. The y direction is flipped, and 30
    // pixels at scale 2 count as 15 units.
    pending_ += Vector2(e.delta.x, -e.delta.y) / scale;
}

void TouchPad::AdvanceAxes() {
    frameDelta_ = pending_;
    // Emptied each frame, so a finger resting on the pad reports no movement.
    pending_ = Vector2(0);
}

}  // namespace gw
