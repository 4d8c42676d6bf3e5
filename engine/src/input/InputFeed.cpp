/*
 * Takes raw events from the platform side and writes them into InputSystem, passing pointer events
 * on to the UI as well. Button presses and mouse movement are gathered here and become visible to
 * queries when OnFrameStart advances the frame, while positions, stick values and fingers are
 * stored at once. Whether the mouse is captured decides if the UI hears of it.
 */
#include "engine/input/InputFeed.h"

#include "InputSystem.h"

#include <algorithm>
#include <cmath>
#include "engine/ui/Pointer.h"

namespace gw::input {

namespace {

// Null for None and for codes beyond the table, so such events are dropped.
ButtonState* Key(KeyCode key) {
    auto i = static_cast<std::size_t>(key);
    if (key == KeyCode::None || i >= static_cast<std::size_t>(kKeyCodeCount)) return nullptr;
    return &InputSystem::Get().keys[i];
}

}  // namespace

void KeyDown(KeyCode key) {
    if (ButtonState* k = Key(key)) k->Press();
}

void KeyUp(KeyCode key) {
    if (ButtonState* k = Key(key)) k->Release();
}

void MouseMotion(const Vector2& position, const Vector2& delta) {
    auto& s = InputSystem::Get();
    s.mousePosition = position;
    // Adds up, since several motion events can arrive within one frame.
    s.mouseDeltaPending += delta;
    if (!s.mouseCaptured) ui::PointerMove(position, ui::kMousePointer);
}

bool MouseButton(int button, bool down, const Vector2& position) {
    if (button < 0 || button >= kMouseButtonCount) return false;
    auto& s = InputSystem::Get();
    s.mousePosition = position;
    auto i = static_cast<std::size_t>(button);
    bool onUi = false;
    if (button == 0 && !s.mouseCaptured) {
        if (down) onUi = ui::PointerDown(position, ui::kMousePointer);
        else ui::PointerUp(position, ui::kMousePointer);
    }
    if (down) {
        s.mouseButtons[i].Press();
        // A press the UI took is kept from named bindings, so a click on a control does not also
        // trigger a game action. The release goes to both arrays regardless.
        if (!onUi) s.mouseBindingButtons[i].Press();
    } else {
        s.mouseButtons[i].Release();
        s.mouseBindingButtons[i].Release();
    }
    return onUi;
}

void MouseWheel(float delta) { InputSystem::Get().wheelPending += delta; }

void SetMouseCaptured(bool captured) {
    auto& s = InputSystem::Get();
    // Once captured, the button's release no longer reaches the UI, so a pointer still down is
    // lifted now or it would stay pressed.
    if (captured && !s.mouseCaptured && ui::IsPointerDown(ui::kMousePointer))
        ui::PointerUp(s.mousePosition, ui::kMousePointer);
    s.mouseCaptured = captured;
}

void ControllerAxis(GamepadAxis axis, float value) {
    auto i = static_cast<std::size_t>(axis);
    auto& s = InputSystem::Get();
    // clamp would let NaN through, so values that are not finite become 0.
    if (i < s.padAxes.size()) s.padAxes[i] = std::isfinite(value) ? std::clamp(value, -1.f, 1.f) : 0.f;
}

void ControllerButton(GamepadButton button, bool down) {
    auto i = static_cast<std::size_t>(button);
    auto& s = InputSystem::Get();
    if (i >= s.padButtons.size()) return;
    if (down) s.padButtons[i].Press();
    else s.padButtons[i].Release();
}

void SetTouchScreenPresent(bool present) { InputSystem::Get().touchScreenInUse = present; }

void FingerDown(int fingerId, const Vector2& position) {
    if (fingerId < 0) return;
    InputSystem::Get().touchScreenInUse = true;
    InputSystem::Get().fingers[fingerId] = position;
    ui::PointerDown(position, fingerId);
}

void FingerMove(int fingerId, const Vector2& position) {
    auto& s = InputSystem::Get();
    auto it = s.fingers.find(fingerId);
    // Fingers not known to be down are ignored, for instance after ReleaseAll has cleared them.
    if (it == s.fingers.end()) return;
    it->second = position;
    ui::PointerMove(position, fingerId);
}

void FingerUp(int fingerId, const Vector2& position) {
    auto& s = InputSystem::Get();
    if (s.fingers.erase(fingerId) == 0) return;
    ui::PointerUp(position, fingerId);
}

void ReleaseAll() {
    ui::ReleaseAllPointers();
    InputSystem::Get().ReleaseAll();
}

}  // namespace gw::input
