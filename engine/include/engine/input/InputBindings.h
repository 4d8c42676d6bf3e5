#pragma once
// Bindings map the game's names for buttons and axes to devices. The game defines its names;
// the input module starts with the four standard axes (see DefaultAxes). Touch controls and
// the scripted source drive any name directly, bound here or not.
//
// As JSON (data/input/*.json, Input::LoadBindings):
//
//   {"buttons": {"Jump": ["Space", "pad:A"], "useButton": ["mouse:0", "pad:RightTrigger"]},
//    "axes": {"Horizontal": {"keys": [["A", "D"], ["Left", "Right"]], "pad": "LeftX"},
//             "Mouse X": {"mouse": "X", "mouseScale": 0.1, "pad": "RightX", "padScale": 1}}}
//
// Button sources: a key name, "mouse:N" (0 left, 1 right, 2 middle), "pad:BUTTON", or a
// trigger "pad:LeftTrigger"/"pad:RightTrigger" (held above half way). Axis members: keys
// (pairs [negative, positive]), sensitivity and gravity (units per second the key value moves
// towards its target and back to 0 in GetAxis), snap (reversing jumps through 0), mouse
// ("X", "Y" or "Wheel"; Y is positive upwards) and mouseScale (per pixel), pad (an axis name),
// padScale, invert, deadZone.
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Gamepad.h"
#include "engine/input/KeyCode.h"
#include "engine/io/Json.h"

namespace gw {

struct ButtonBinding {
    std::string name;
    std::vector<KeyCode> keys;
    std::vector<int> mouseButtons;
    std::vector<GamepadButton> padButtons;
    std::vector<GamepadAxis> padTriggers;

    /// Adds one source written as in the JSON form; false with `error` when not understood.
    bool AddSource(std::string_view source, std::string& error);
};

enum class MouseAxis { None, X, Y, Wheel };

struct AxisBinding {
    struct KeyPair {
        KeyCode negative = KeyCode::None;
        KeyCode positive = KeyCode::None;
    };
    std::string name;
    std::vector<KeyPair> keys;
    float sensitivity = 3.f;
    float gravity = 3.f;
    bool snap = true;
    MouseAxis mouse = MouseAxis::None;
    float mouseScale = 0.1f;
    bool hasPad = false;
    GamepadAxis pad = GamepadAxis::LeftX;
    float padScale = 1.f;
    bool invert = false;
    float deadZone = 0.19f;
};

/// "Horizontal" (A/D, Left/Right, left stick), "Vertical" (S/W, Down/Up, left stick), "Mouse X"
/// and "Mouse Y" (mouse movement, right stick).
std::vector<AxisBinding> DefaultAxes();

/// Reads the JSON form. Every entry is checked before any is returned; false with `error`
/// naming the binding and member at the first problem.
bool ParseBindings(const Json& doc, std::vector<ButtonBinding>& buttons, std::vector<AxisBinding>& axes,
                   std::string& error);

}  // namespace gw
