/*
 * Converts between linear gain and decibels, and holds a decibel level for the music and effects
 * groups, set and read by parameter name. An unknown name returns false and changes nothing.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace gw {

float LinearToDecibels(float linear) {
    if (!(linear > 0.f)) return AudioMixer::kSilenceDb;  // 0, negative and NaN
    return std::max(AudioMixer::kSilenceDb, 20.f * std::log10(linear));
}

// The silence level and below, and NaN, give exactly 0; -20 dB gives 0.1, and levels above kMaxDb
// count as kMaxDb.
float DecibelsToLinear(float decibels) {
    if (!(decibels > AudioMixer::kSilenceDb)) return 0.f;
    return std::pow(10.f, std::min(decibels, AudioMixer::kMaxDb) / 20.f);
}

AudioMixer& AudioMixer::Current() { return Engine::Current().Service<AudioMixer>(); }

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    // Must come before the clamp, which would let NaN through.
    if (std::isnan(decibels)) return false;
    float v = std::clamp(decibels, kSilenceDb, kMaxDb);
    if (name == kMusicVolume) {
        db_[Index(AudioGroup::Music)] = v;
    } else if (name == kEffectsVolume) {
        db_[Index(AudioGroup::Effects)] = v;
    } else {
        return false;
    }
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
    if (name == kMusicVolume) {
        decibels = db_[Index(AudioGroup::Music)];
    } else if (name == kEffectsVolume) {
        decibels = db_[Index(AudioGroup::Effects)];
    } else {
        return false;
    }
    return true;
}

}  // namespace gw
