#pragma once
// Game controller buttons and axes (the SDL game-controller layout). Stick axes run -1..1 with
// right and up positive; triggers run 0..1.
#include <optional>
#include <string_view>

namespace gw {

enum class GamepadButton : int {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DPadUp, DPadDown, DPadLeft, DPadRight, Count
};
enum class GamepadAxis : int { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);
constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::Count);

/// Names as the enumerators are spelt ("A", "LeftShoulder", "RightTrigger"), ignoring case.
std::string_view GamepadButtonName(GamepadButton b);
std::string_view GamepadAxisName(GamepadAxis a);
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name);

}  // namespace gw
