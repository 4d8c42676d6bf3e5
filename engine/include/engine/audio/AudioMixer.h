#pragma once
// The mixer: two output groups whose volumes are exposed as named parameters in decibels.
// A change acts on every source of the group at the next mix, loops already playing
// included.
#include <string_view>

#include "engine/core/Engine.h"

namespace gw {

enum class AudioGroup { Music = 0, Effects = 1 };

/// 20·log10(linear); exactly -144 (silence) for 0. Negative input also gives -144, and the
/// result never goes below -144.
float LinearToDecibels(float linear);
/// The inverse: 10^(dB/20), and exactly 0 at -144 dB or below.
float DecibelsToLinear(float decibels);

class AudioMixer final : public EngineSystem {
public:
    static constexpr float kSilenceDb = -144.f;
    static constexpr float kMaxDb = 20.f;
    /// Exposed parameter names.
    static constexpr const char* kMusicVolume = "BGMVolume";
    static constexpr const char* kEffectsVolume = "SFXVolume";

    /// The mixer of the current engine.
    static AudioMixer& Current();

    /// Sets an exposed parameter (decibels, clamped to [-144, 20]). False for an unknown name
    /// or a value that is not a number; nothing changes then.
    bool SetFloat(std::string_view name, float decibels);
    /// Reads an exposed parameter; false (value untouched) for an unknown name.
    bool GetFloat(std::string_view name, float& decibels) const;

    float GroupDecibels(AudioGroup group) const { return db_[Index(group)]; }
    /// The linear gain every source of the group is multiplied by.
    float GroupGain(AudioGroup group) const { return DecibelsToLinear(db_[Index(group)]); }

private:
    static int Index(AudioGroup g) { return g == AudioGroup::Music ? 0 : 1; }
    float db_[2] = {0.f, 0.f};
};

}  // namespace gw
