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
#include <vector>

namespace gw::platform {

/// Binds every name above (replacing bindings of the same names). Safe to call again.
void RegisterDefaultBindings();

/// One line per action for help screens and the README: {action, keys and buttons}.
struct BindingHelp {
    std::string action;
    std::string sources;
};
std::vector<BindingHelp> DefaultBindingHelp();

}  // namespace gw::platform
