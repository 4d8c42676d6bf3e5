#pragma once
// The default desktop bindings: keyboard, mouse and game controller onto the binding names the
// game reads (the touch kit drives the same names on a phone).
//
//   move            WASD / arrow keys, left stick              axes Horizontal, Vertical
//   look            mouse (captured), right stick              axes Mouse X, Mouse Y
//   jump            Space, pad A                               jumpButton (drone: droneUpButton)
//   run             Left Shift, left stick press               runButton
//   crouch          C, pad B                                   crouchButton (drone:
//   droneDownButton) zoom            Z, left trigger                            zoomButton interact
//   / use  E, pad X                                   interactButton release / leave Q, pad Y
//   releaseButton use tool / fire left mouse button, right trigger           useButton, fireButton
//   reload          R, right shoulder                          reloadButton
//   flashlight      F, left shoulder                           flashlightButton
//   tools 1-8       keys 1-8, d-pad left/right cycles          tool1Button … tool8Button,
//                                                              previousToolButton, nextToolButton
//   tablet          Tab, pad Back                              tabletButton
//   settings        Esc, pad Start                             settingsButton
//   fullscreen      F11 (handled by the window)
//   screenshot      F12 (handled by the window, saved in the data dir)
//
// The trolley and drone axes (CartHor/CartVer/CartMouseX/CartMouseY, DroneHorizontal/
// DroneVertical/DroneMouseX/DroneMouseY) read the same keys, mouse and sticks.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Gamepad.h"
#include "engine/input/KeyCode.h"

namespace gw::platform {

/// Binds every name above (replacing bindings of the same names), with the keys the player
/// chose for the rebindable actions (below). Safe to call again.
void RegisterDefaultBindings();

// ---- keys and controller buttons the player may change ----
//
// Each rebindable action has a keyboard key and most have a controller button (or trigger);
// both can be changed. The choices are kept in the preferences, the keys under "KeyBindings"
// as {"interactButton": "G", "moveForward": "Up", …} and the controller's under "PadBindings"
// as {"jumpButton": "Y", "zoomButton": "RightTrigger"}, and applied by RegisterDefaultBindings.
// An action's other sources stay: the mouse, the arrow keys beside the move keys, the touch
// kit. A stored entry with an unknown action or name, or a controller choice for an action
// without one, is left out (the action keeps its default).
//
// The move actions are halves of the move axes (the first key pair of Horizontal/Vertical and
// of the trolley's and drone's axes); jump and crouch also raise and lower the drone.

/// A controller button or trigger; `none` for an action without one.
struct PadControl {
    enum class Kind { None, Button, Trigger };
    Kind kind = Kind::None;
    GamepadButton button = GamepadButton::A;
    GamepadAxis trigger = GamepadAxis::RightTrigger;

    static PadControl Of(GamepadButton b) { return {Kind::Button, b, GamepadAxis::RightTrigger}; }
    static PadControl Of(GamepadAxis t) { return {Kind::Trigger, GamepadButton::A, t}; }
    bool none() const { return kind == Kind::None; }
    /// "A", "LeftShoulder", "RightTrigger"; "" for none.
    std::string Name() const;
    /// From a name as Name() writes it (any case); nothing for an unknown name or a stick.
    static std::optional<PadControl> FromName(std::string_view name);
    bool operator==(const PadControl& o) const;
};

struct RebindableAction {
    std::string binding;   // the action's name: "interactButton", "moveForward"
    std::string labelKey;  // the string-table key of its name, "KEYS_INTERACT"
    KeyCode defaultKey = KeyCode::None;
    PadControl defaultPad;  // none: the controller moves it with a stick, not a button
};

inline constexpr const char* kKeyBindingsKey = "KeyBindings";
inline constexpr const char* kPadBindingsKey = "PadBindings";

const std::vector<RebindableAction>& RebindableActions();
/// The action's key now: the player's choice, else the default. None for an unknown action.
KeyCode ActionKey(std::string_view binding);
/// Gives the action this key, stores the choice and binds it at once. False (nothing
/// changes) for an unknown action or KeyCode::None.
bool SetActionKey(std::string_view binding, KeyCode key);
/// The action's controller button now (none for an unknown action or one moved by a stick).
PadControl ActionPad(std::string_view binding);
/// Gives the action this controller button, stores it and binds it at once. False (nothing
/// changes) for an unknown action, one without a controller button, or `none`.
bool SetActionPad(std::string_view binding, PadControl pad);
/// Every action back to its default key and controller button; the stored choices go.
void ResetActionKeys();
/// The other rebindable actions whose key is `key`.
std::vector<std::string> ActionsUsing(KeyCode key, std::string_view except = {});
/// The other rebindable actions whose controller button is `pad`.
std::vector<std::string> ActionsUsingPad(PadControl pad, std::string_view except = {});

/// One line per action for help screens and the README: {action, keys and buttons}.
struct BindingHelp {
    std::string action;
    std::string sources;
};
std::vector<BindingHelp> DefaultBindingHelp();

}  // namespace gw::platform
