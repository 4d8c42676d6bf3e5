#include "game/core/PlayerSettings.h"

#include "engine/io/Preferences.h"

namespace gw {

namespace {

// A flag stored as 0 or 1; anything else is not the player's choice.
bool Flag(const char* key, bool fallback) {
    const int v = Preferences::GetInt(key, fallback ? 1 : 0);
    return v == 0 || v == 1 ? v == 1 : fallback;
}

}  // namespace

bool PlayerSettings::InvertLook() {
    return Flag(kInvertLookKey, false);
}
void PlayerSettings::SetInvertLook(bool value) {
    Preferences::SetInt(kInvertLookKey, value ? 1 : 0);
}

}  // namespace gw
