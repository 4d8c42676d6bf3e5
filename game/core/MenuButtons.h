#pragma once
// The way every menu button of the game answers a press: the click sound first, then its
// action.
#include <functional>

#include "engine/core/GameObject.h"

namespace gw {

class Button;

/// Plays "ButtonClick" (nothing while no audio manager is there).
void PlayButtonClick();
/// Adds `action` to the button's clicks, after the click sound, for as long as `owner` lives.
/// Nothing for a missing button.
void WireButton(const Ref<Button>& button, Component* owner, std::function<void()> action);

}  // namespace gw
