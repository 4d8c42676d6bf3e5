#pragma once
// Every press of a base or shop control first plays the button click.
#include "game/core/AudioManager.h"

namespace gw {

inline void PlayButtonClick() {
    if (AudioManager* audio = AudioManager::Instance()) audio->Play("ButtonClick");
}

}  // namespace gw
