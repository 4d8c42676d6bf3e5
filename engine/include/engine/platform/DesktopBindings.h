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
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"

namespace gw::platform {

/// Binds every name above (replacing bindings of the same names), with the keys the player
/// chose for the rebindable actions (below). Safe to call again.
void RegisterDefaultBindings();

// ---- keys the player may change ----
//
// The keyboard key of each rebindable action can be changed; the choice is kept in the
// preferences under "KeyBindings" as {"interactButton": "G", …} and applied by
// RegisterDefaultBindings. The action's mouse and controller sources stay. A stored entry
// with an unknown action or key name is left out (the action keeps its default).

struct RebindableAction {
    std::string binding;   // "interactButton"
    std::string labelKey;  // the string-table key of its name, "KEYS_INTERACT"
    KeyCode defaultKey = KeyCode::None;
};

inline constexpr const char* kKeyBindingsKey = "KeyBindings";

const std::vector<RebindableAction>& RebindableActions();
/// The action's key now: the player's choice, else the default. None for an unknown action.
KeyCode ActionKey(std::string_view binding);
/// Gives the action this key, stores the choice and binds it at once. False (nothing
/// changes) for an unknown action or KeyCode::None.
bool SetActionKey(std::string_view binding, KeyCode key);
/// Every action back to its default key; the stored choices are removed.
void ResetActionKeys();
/// The other rebindable actions whose key is `key`.
std::vector<std::string> ActionsUsing(KeyCode key, std::string_view except = {});

/// One line per action for help screens and the README: {action, keys and buttons}.
struct BindingHelp {
    std::string action;
    std::string sources;
};
std::vector<BindingHelp> DefaultBindingHelp();

}  // namespace gw::platform
