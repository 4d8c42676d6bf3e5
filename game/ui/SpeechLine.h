#pragma once
// A spoken line: a subtitle key and its voice. The voice is spoken from the localised text
// on first use (so its length is the real spoken length, in every language that has a
// voice); survivors of sex 1 speak the alternative voice.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Fields.h"

namespace gw {

struct SpeechLine {
    bool speaksOnPanel = true;  // the hint panel plays the voice itself
    std::string textKey;        // localisation key of the subtitle
    int voice = 0;              // 0 male, 1 female: the voice of voiceClip

    void Visit(FieldVisitor& v) {
        GW_FIELD(v, speaksOnPanel);
        GW_FIELD(v, textKey);
        GW_FIELD(v, voice);
    }

    /// The line spoken in `voice` (a silent clip of 0 s for an empty key).
    AudioClipPtr voiceClip() const;
    /// The line spoken in the other voice.
    AudioClipPtr altVoiceClip() const;
    /// Length of voiceClip in seconds.
    float VoiceLength() const;
};

}  // namespace gw
