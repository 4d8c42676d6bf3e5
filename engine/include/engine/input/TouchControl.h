#pragma once
// Base of the on-screen touch controls (TouchButton, TouchJoystick, TouchPad): UI widgets
// that a finger (or the mouse) works through the UI's pointer hit test and that the input
// module reads by binding name. Give the control's object a RectTransform and a raycast
// target graphic (a transparent Image is fine).
//
// A control follows one pointer at a time, from the pointer going down on it (or sliding onto
// it, with swipeIn) until that pointer goes up, wherever it moves meanwhile. While followed,
// the control's buttonName reads as held. Hiding the control (SetVisible(false), its own or a
// parent's canvas group hidden, deactivation) lets go of the pointer at once.
//
// Controls can be moved and resized like any widget, through their RectTransform and scale.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/ButtonState.h"
#include "engine/input/InputSource.h"
#include "engine/ui/Pointer.h"

namespace gw {

class RectTransform;

class TouchControl : public Component, public ui::PointerHandler, public InputSource {
public:
    /// Read as a button while the control is touched; empty for none.
    std::string buttonName;
    /// Also take a pointer that went down elsewhere and slides onto the control.
    bool swipeIn = false;

    void Visit(FieldVisitor& v) override;

    /// Shows or hides it through its own canvas group when it has one, else by activation.
    void SetVisible(bool visible);
    /// Active and shown by every canvas group above it.
    bool IsVisible() const;
    bool isTouched() const { return pointerId_ != kNoPointer; }
    /// The pointer following it, when touched.
    int pointerId() const { return pointerId_; }
    /// The button as the current frame sees it.
    const ButtonState& buttonState() const { return state_; }
    RectTransform* rectTransform() const;

    void OnPointerDown(const ui::PointerEvent& e) override;
    void OnDrag(const ui::PointerEvent& e) override;
    void OnPointerUp(const ui::PointerEvent& e) override;
    bool AcceptsSwipeIn() const override { return swipeIn; }

    void Advance(float unscaledDeltaTime) override;
    bool Button(std::string_view binding, ButtonFrame& out) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

    virtual void TouchBegan(const ui::PointerEvent&) {}
    virtual void TouchMoved(const ui::PointerEvent&) {}
    virtual void TouchEnded() {}
    /// Fixes the axis values the coming frame reads.
    virtual void AdvanceAxes() {}

    static constexpr int kNoPointer = -1000;

private:
    void EndTouch();
    ButtonState state_;
    int pointerId_ = kNoPointer;
};

}  // namespace gw
