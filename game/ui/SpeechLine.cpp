/*
 * Turns a line's text key into a speech clip for the current locale, in the line's own voice or
 * the opposite one.
 */
#include "game/ui/SpeechLine.h"

#include "engine/audio/SpeechSynth.h"
#include "engine/io/Localization.h"
#include "game/core/GameUtils.h"

namespace gw {

namespace {

AudioClipPtr Spoken(const std::string& textKey, SpeechVoice voice) {
    if (textKey.empty()) return AudioClip::Silence("silence", 0.f);
    return SpeechSynth::Speak(Localization::Locale(), GameUtils::Localize(textKey), voice);
}

}  // namespace

AudioClipPtr SpeechLine::voiceClip() const {
    // Any value other than 1 means male; altVoiceClip swaps the same test, so the two always
    // differ in voice.
    return Spoken(textKey, voice == 1 ? SpeechVoice::Female : SpeechVoice::Male);
}

AudioClipPtr SpeechLine::altVoiceClip() const {
    return Spoken(textKey, voice == 1 ? SpeechVoice::Male : SpeechVoice::Female);
}

float SpeechLine::VoiceLength() const {
    AudioClipPtr clip = voiceClip();
    return clip ? clip->length() : 0.f;
}

}  // namespace gw
