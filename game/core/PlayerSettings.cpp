/*
 * Getters read the preferences afresh and check the value, so nothing is cached here and a bad
 * stored value falls back without being rewritten. The flag setters only store; those for text
 * size and interface scale store first, then call ApplyToScreen, which reads both back through the
 * getters. The Next functions store nothing: they step and wrap, leaving the caller to set the
 * result.
 */
#include "game/core/PlayerSettings.h"

#include <cmath>

#include "engine/io/Preferences.h"
#include "engine/ui/Screen.h"

namespace gw {

namespace {

// A flag stored as 0 or 1; anything else is not the player's choice.
bool Flag(const char* key, bool fallback) {
    // The fallback doubles as the default for a missing key; a stored 7 gives it too.
    const int v = Preferences::GetInt(key, fallback ? 1 : 0);
    return v == 0 || v == 1 ? v == 1 : fallback;
}

// The art direction's smallest readable text, in pixels on a 1080-line screen.
constexpr float kLargeTextMinimum = 28.f;

float TextFactor(TextSize size) {
    switch (size) {
        case TextSize::Small:
            return 0.85f;
        case TextSize::Medium:
            return 1.f;
        case TextSize::Large:
            return 1.2f;
    }
    return 1.f;
}

bool Near(float a, float b) {
    return std::fabs(a - b) < 0.001f;
}

}  // namespace

bool PlayerSettings::InvertLook() {
    return Flag(kInvertLookKey, false);
}
void PlayerSettings::SetInvertLook(bool value) {
    Preferences::SetInt(kInvertLookKey, value ? 1 : 0);
}

bool PlayerSettings::Subtitles() {
    return Flag(kSubtitlesKey, true);
}
void PlayerSettings::SetSubtitles(bool value) {
    Preferences::SetInt(kSubtitlesKey, value ? 1 : 0);
}

TextSize PlayerSettings::GetTextSize() {
    const int v = Preferences::GetInt(kTextSizeKey, 1);
    return v >= 0 && v <= 2 ? static_cast<TextSize>(v) : TextSize::Medium;
}
void PlayerSettings::SetTextSize(TextSize size) {
    Preferences::SetInt(kTextSizeKey, static_cast<int>(size));
    ApplyToScreen();
}
TextSize PlayerSettings::NextTextSize(TextSize size) {
    // Large (2) gives 3 % 3 = 0, Small; this relies on the enum running from 0 to 2.
    return static_cast<TextSize>((static_cast<int>(size) + 1) % 3);
}
const char* PlayerSettings::TextSizeKey(TextSize size) {
    switch (size) {
        case TextSize::Small:
            return "SETTINGS_TEXT_SMALL";
        case TextSize::Medium:
            return "SETTINGS_TEXT_MEDIUM";
        case TextSize::Large:
            return "SETTINGS_TEXT_LARGE";
    }
    return "SETTINGS_TEXT_MEDIUM";
}

const std::vector<float>& PlayerSettings::InterfaceScales() {
    static const std::vector<float> scales = {0.8f, 0.9f, 1.f, 1.1f, 1.25f};
    return scales;
}
float PlayerSettings::InterfaceScale() {
    // Only the offered steps: a hand-edited 1.05 or 7 is not one of them.
    const float v = Preferences::GetFloat(kInterfaceScaleKey, 1.f);
    // Returns the listed step, not the stored float, so a small rounding difference does not
    // travel on.
    for (float s : InterfaceScales())
        if (Near(s, v)) return s;
    return 1.f;
}
void PlayerSettings::SetInterfaceScale(float scale) {
    // A scale that matches no step is ignored: nothing is stored or applied.
    for (float s : InterfaceScales())
        if (Near(s, scale)) {
            Preferences::SetFloat(kInterfaceScaleKey, s);
            ApplyToScreen();
            return;
        }
}
float PlayerSettings::NextInterfaceScale(float scale) {
    const std::vector<float>& all = InterfaceScales();
    // The margin keeps a scale a hair under its own step from returning that same step: 1.1 gives
    // 1.25, and 1.25 wraps to 0.8.
    for (float s : all)
        if (s > scale + 0.001f) return s;
    return all.front();
}

std::vector<WindowSize> PlayerSettings::WindowSizes(WindowSize usable) {
    static const WindowSize common[] = {{1280, 720},  {1366, 768},  {1600, 900},
                                        {1920, 1080}, {2560, 1440}, {3840, 2160}};
    std::vector<WindowSize> out;
    // Both sides must fit: a usable 1920 x 1040 rules out 1920 x 1080 and ends the list at 1600 x
    // 900.
    for (const WindowSize& s : common)
        if (usable.width <= 0 || usable.height <= 0 ||
            (s.width <= usable.width && s.height <= usable.height))
            out.push_back(s);
    if (out.empty()) out.push_back(common[0]);
    return out;
}
WindowSize PlayerSettings::NextWindowSize(const std::vector<WindowSize>& sizes,
                                          WindowSize current) {
    if (sizes.empty()) return current;
    // Compared by pixel count, so the list must ascend by area for the first hit to be the next
    // step.
    for (const WindowSize& s : sizes)
        if (s.width * s.height > current.width * current.height) return s;
    return sizes.front();
}

void PlayerSettings::ApplyToScreen() {
    const TextSize size = GetTextSize();
    Screen::SetInterfaceScale(InterfaceScale());
    Screen::SetTextScale(TextFactor(size), size == TextSize::Large ? kLargeTextMinimum : 0.f);
}

}  // namespace gw
