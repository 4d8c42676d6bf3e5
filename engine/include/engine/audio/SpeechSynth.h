#pragma once
// Spoken lines: text is spoken by espeak-ng into a clip (22,050 Hz mono) whose length is the
// real spoken duration. Clips are cached per (locale, text, voice), so a line asked for
// twice is synthesised once. The synthesiser starts on first use; if it cannot, every line
// becomes a silent clip of about the time it takes to read, and one line goes to stderr.
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace gw {

enum class SpeechVoice { Male = 0, Female = 1 };

class SpeechSynth {
public:
    /// `locale` is a language tag ("en", "en-US", "de", "pt_BR"); unknown languages fall back
    /// to English. Empty text gives a silent clip of length 0.
    static AudioClipPtr Speak(std::string_view locale, std::string_view text, SpeechVoice voice);
    /// False once start-up has failed (lines are silent then).
    static bool Available();
    /// Drops the cache (tests, a locale change that wants memory back).
    static void ClearCache();
    static int cacheSize();
};

}  // namespace gw
