#pragma once
// Keyboard and controller focus: without a mouse, one control at a time is focused, the
// arrows, Tab and the d-pad move the focus between the controls a finger could reach now,
// and Return or pad A presses it as a click would. The focused control is drawn with a frame.
//
// Candidates are the Buttons, Toggles and Sliders that are reachable and interactable
// (see UI.h), so a window above the others keeps the focus inside it. A focus that stops
// being a candidate (its window closed) moves to the first candidate at the next move.
// A focused slider takes left and right itself (one step of a tenth of its range).
#include <string_view>

#include "engine/core/Math.h"

namespace gw {

class Graphic;
class Selectable;

namespace ui {

enum class FocusMove { Up, Down, Left, Right, Next, Previous };

/// The focused control while it is still a candidate, else null.
Selectable* FocusedControl();
void SetFocus(Selectable* control);
void ClearFocus();
/// Moves the focus the given way (nearest candidate in that direction; Next and Previous in
/// reading order, wrapping round). With nothing focused, the first candidate in reading
/// order. False when there is no candidate.
bool MoveFocus(FocusMove move);
/// Presses the focused control as a finger would (a click, or a toggle's switch). False
/// when nothing is focused or the click did not take.
bool ActivateFocus();

/// The reachable, interactable control whose object has this name, topmost first (the close
/// button of the window in front). Null when none.
Selectable* ReachableControlNamed(std::string_view name);

/// The topmost raycast target of the UI under the middle of the screen, where the view's
/// crosshair is, leaving out the touch controls (the look pad is the view itself): a window,
/// a menu or an overlay that wants the cursor. Null when the view is clear.
Graphic* WindowAtScreenCentre();
bool CoversScreenCentre();

/// One frame of navigation from the devices: Up/Down/Left/Right arrows and the d-pad (and the
/// left stick pushed past half way, once per push), Tab and Shift+Tab, Return, keypad Enter
/// and pad A. Does nothing while the mouse is captured (the keys walk the player then).
/// Returns true when it moved or pressed something.
bool NavigateFromDevices();

}  // namespace ui
}  // namespace gw
