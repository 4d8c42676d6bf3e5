#pragma once
// The desktop player's settings kept in the preferences beside the volumes and the look
// sensitivity: inverted look, subtitles, the text size, the interface scale and the window
// sizes offered. A stored value out of its range (or of the wrong kind) reads as the default.
#include <string>
#include <vector>

namespace gw {

enum class TextSize { Small = 0, Medium = 1, Large = 2 };

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

class PlayerSettings {
public:
    static constexpr const char* kInvertLookKey = "InvertLook";
    static constexpr const char* kSubtitlesKey = "Subtitles";
    static constexpr const char* kTextSizeKey = "TextSize";
    static constexpr const char* kInterfaceScaleKey = "InterfaceScale";

    /// Moving the mouse or the stick up looks down. Off by default.
    static bool InvertLook();
    static void SetInvertLook(bool value);

    /// Spoken lines are shown as text while they play. On by default.
    static bool Subtitles();
    static void SetSubtitles(bool value);

    /// Stored as 0, 1 or 2; medium by default. Large draws every text at least 28 pixels
    /// high on a 1080-line screen.
    static TextSize GetTextSize();
    static void SetTextSize(TextSize size);
    static TextSize NextTextSize(TextSize size);
    /// "SETTINGS_TEXT_SMALL", "SETTINGS_TEXT_MEDIUM", "SETTINGS_TEXT_LARGE".
    static const char* TextSizeKey(TextSize size);

    /// The interface scale, one of InterfaceScales(); 1 by default.
    static float InterfaceScale();
    static void SetInterfaceScale(float scale);
    static const std::vector<float>& InterfaceScales();
    /// The scale after `scale` in InterfaceScales(), round to the first.
    static float NextInterfaceScale(float scale);

    /// The window sizes offered: the common 16:9 sizes that fit `usable` (the screen's
    /// usable area; 0 x 0 when unknown: all of them), smallest first, never empty.
    static std::vector<WindowSize> WindowSizes(WindowSize usable);
    /// The size after `current` in `sizes`: the first one larger than it, round to the first.
    static WindowSize NextWindowSize(const std::vector<WindowSize>& sizes, WindowSize current);

    /// Gives the screen the interface scale and the text size (at start and on each change).
    static void ApplyToScreen();
};

}  // namespace gw
