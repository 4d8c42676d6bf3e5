#include "game/core/PlayerSettings.h"

#include <cmath>

#include "engine/io/Preferences.h"

namespace gw {

namespace {

// A flag stored as 0 or 1; anything else is not the player's choice.
bool Flag(const char* key, bool fallback) {
    const int v = Preferences::GetInt(key, fallback ? 1 : 0);
    return v == 0 || v == 1 ? v == 1 : fallback;
}

}  // namespace

bool PlayerSettings::InvertLook() { return Flag(kInvertLookKey, false); }
void PlayerSettings::SetInvertLook(bool value) { Preferences::SetInt(kInvertLookKey, value ? 1 : 0); }

bool PlayerSettings::Subtitles() { return Flag(kSubtitlesKey, true); }
void PlayerSettings::SetSubtitles(bool value) { Preferences::SetInt(kSubtitlesKey, value ? 1 : 0); }

SubtitleSize PlayerSettings::SubtitleTextSize() {
    const int v = Preferences::GetInt(kSubtitleSizeKey, 1);
    return v >= 0 && v <= 2 ? static_cast<SubtitleSize>(v) : SubtitleSize::Medium;
}

void PlayerSettings::SetSubtitleTextSize(SubtitleSize value) {
    Preferences::SetInt(kSubtitleSizeKey, static_cast<int>(value));
}

float PlayerSettings::SubtitlePixels(SubtitleSize value) {
    switch (value) {
        case SubtitleSize::Small: return 20.f;
        case SubtitleSize::Large: return 28.f;
        case SubtitleSize::Medium: break;
    }
    return 24.f;
}

float PlayerSettings::InterfaceScale() {
    const float v = Preferences::GetFloat(kInterfaceScaleKey, 1.f);
    return std::isfinite(v) && v >= kMinInterfaceScale && v <= kMaxInterfaceScale ? v : 1.f;
}

void PlayerSettings::SetInterfaceScale(float value) {
    if (!std::isfinite(value)) return;
    Preferences::SetFloat(kInterfaceScaleKey, std::fmin(std::fmax(value, kMinInterfaceScale), kMaxInterfaceScale));
}

}  // namespace gw
