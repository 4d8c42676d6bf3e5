#pragma once
// What the platform layer calls as device events arrive (between frames). Positions are
// screen pixels, y down. Mouse and finger presses also go to the UI through ui::PointerDown
// and friends, so they work buttons and touch controls; a mouse press that lands on the UI
// does not also drive "mouse:N" bindings (the game should not fire through a menu), though
// GetMouseButton still reports it.
#include "engine/core/Math.h"
#include "engine/input/Gamepad.h"
#include "engine/input/KeyCode.h"

namespace gw::input {

void KeyDown(KeyCode key);
void KeyUp(KeyCode key);

/// The mouse moved to `position`, by `delta` (relative motion, also while captured).
void MouseMotion(const Vector2& position, const Vector2& delta);
/// Returns true when the press landed on the UI.
bool MouseButton(int button, bool down, const Vector2& position);
void MouseWheel(float delta);
/// While captured (looking around), the mouse does not reach the UI.
void SetMouseCaptured(bool captured);

/// Sticks -1..1 with right and up positive (SDL reports y down: negate it), triggers 0..1.
void ControllerAxis(GamepadAxis axis, float value);
void ControllerButton(GamepadButton button, bool down);

/// Said by the platform at start: false on a desktop with no touch device. Any finger that
/// arrives later turns it back on.
void SetTouchScreenPresent(bool present);

/// Finger ids are the platform's, 0 and up.
void FingerDown(int fingerId, const Vector2& position);
void FingerMove(int fingerId, const Vector2& position);
void FingerUp(int fingerId, const Vector2& position);

/// Focus lost: every key, button, finger and pointer released.
void ReleaseAll();

}  // namespace gw::input
