// The input readers of GameUtils: the three control modes by binding name. Touch controls
// are named after the bindings they drive, so the same reads serve keys, sticks and fingers.
#include "engine/input/Input.h"
#include "game/core/GameUtils.h"

namespace gw {

namespace {
Vector2 Pair(std::string_view x, std::string_view y) {
    return {Input::GetAxis(x), Input::GetAxis(y)};
}
// Look rates: sticks, keys, touch pads, scripts. The mouse's movement is read apart (it is a
// distance per frame, not a rate; PlayerController::MouseLook).
Vector2 RatePair(std::string_view x, std::string_view y) {
    return {Input::GetAxisRate(x), Input::GetAxisRate(y)};
}
}  // namespace

Vector2 GameUtils::MoveAxis() {
    return Pair("Horizontal", "Vertical");
}
Vector2 GameUtils::LookAxis() {
    return RatePair("Mouse X", "Mouse Y");
}
Vector2 GameUtils::TrolleyMoveAxis() {
    return Pair("CartHor", "CartVer");
}
Vector2 GameUtils::TrolleyLookAxis() {
    return RatePair("CartMouseX", "CartMouseY");
}
Vector2 GameUtils::DroneMoveAxis() {
    return Pair("DroneHorizontal", "DroneVertical");
}
Vector2 GameUtils::DroneLookAxis() {
    return RatePair("DroneMouseX", "DroneMouseY");
}

bool GameUtils::DroneDownHeld() {
    return Input::GetButton("droneDownButton");
}
bool GameUtils::DroneUpHeld() {
    return Input::GetButton("droneUpButton");
}
// Jump, run and crouch by binding only: their keys are the player's to change.
bool GameUtils::JumpHeld() {
    return Input::GetButton("jumpButton");
}
bool GameUtils::RunTogglePressed() {
    return Input::GetButtonDown("runButton");
}
bool GameUtils::CrouchTogglePressed() {
    return Input::GetButtonDown("crouchButton");
}
bool GameUtils::ZoomTogglePressed() {
    return Input::GetButtonDown("zoomButton");
}
bool GameUtils::InteractPressed() {
    return Input::GetButtonDown("interactButton");
}
bool GameUtils::ReleasePressed() {
    return Input::GetButtonDown("releaseButton");
}

}  // namespace gw
