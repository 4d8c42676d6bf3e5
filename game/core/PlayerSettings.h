#pragma once
// The desktop player's settings kept in the preferences beside the volumes and the look
// sensitivity: inverted look, subtitles and their size, the interface scale, the language.
// A stored value out of its range (or of the wrong kind) reads as the default.
#include <string>

namespace gw {

enum class SubtitleSize { Small = 0, Medium = 1, Large = 2 };

class PlayerSettings {
public:
    static constexpr const char* kInvertLookKey = "InvertLook";
    static constexpr const char* kSubtitlesKey = "Subtitles";
    static constexpr const char* kSubtitleSizeKey = "SubtitleSize";
    static constexpr const char* kInterfaceScaleKey = "InterfaceScale";

    static constexpr float kMinInterfaceScale = 0.75f;
    static constexpr float kMaxInterfaceScale = 1.5f;

    /// Moving the mouse or the stick up looks down. Off by default.
    static bool InvertLook();
    static void SetInvertLook(bool value);

    /// Spoken lines are shown as text. On by default.
    static bool Subtitles();
    static void SetSubtitles(bool value);

    /// Medium by default; large is 28 px at 1080p.
    static SubtitleSize SubtitleTextSize();
    static void SetSubtitleTextSize(SubtitleSize value);
    /// Pixels at 1080p of a subtitle line in the given size.
    static float SubtitlePixels(SubtitleSize value);

    /// The interface's scale factor, 0.75..1.5; 1 by default.
    static float InterfaceScale();
    static void SetInterfaceScale(float value);
};

}  // namespace gw
