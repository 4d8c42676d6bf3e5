/*
 * Holds the money label, the cached player settings, the auto-supply flag, the surface lookup and
 * the arithmetic of the body pull. A setting lives in a static cache in front of its preference:
 * -1 marks it unread, the getter fills it, and the setter updates both. Only setters and
 * ApplyMixerVolumes drive the mixer; reading a volume does not.
 */
#include "game/core/GameUtils.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/io/Localization.h"
#include "engine/io/Preferences.h"

namespace gw {

namespace {

// Below -0.1 a cache counts as not read yet.
bool Cached(float cache) {
    return cache >= -0.1f;
}

// Without an engine there is no mixer to reach, so only this step is skipped; the setters have
// already stored the value.
void SetMixer(const char* parameter, float linear) {
    if (!Engine::HasCurrent()) return;
    AudioMixer::Current().SetFloat(parameter, GameUtils::LinearToDecibels(linear));
}

}  // namespace

TimerHandle GameUtils::Delay(float time, std::function<void()> action) {
    return DelayTimer::Register(time, std::move(action), {}, false, false, nullptr);
}

std::string GameUtils::Localize(std::string_view key, std::string_view tableName) {
    return Localization::Get(key, tableName);
}

std::string GameUtils::MoneyText(int money) {
    const char* colour = money == 0 ? "grey" : (money > 0 ? "green" : "red");
    const char* sign = money < 0 ? "-" : "";
    // Widened before taking the absolute value, because the lowest int, -2147483648, has no
    // positive counterpart in int.
    const long long magnitude = std::llabs(static_cast<long long>(money));
    return std::string("<color=") + colour + ">" + sign + "$" + std::to_string(magnitude) +
           "</color>";
}

// A muted volume of 0 still counts as cached, since it lies above the -0.1 threshold.
float GameUtils::MusicVolume() {
    if (!Cached(musicVolumeCache_))
        musicVolumeCache_ = Preferences::GetFloatIn(kMusicVolumeKey, 1.f, 0.f, 1.f);
    return musicVolumeCache_;
}

void GameUtils::SetMusicVolume(float value) {
    musicVolumeCache_ = value;
    Preferences::SetFloat(kMusicVolumeKey, value);
    SetMixer(AudioMixer::kMusicVolume, value);
}

float GameUtils::EffectsVolume() {
    if (!Cached(effectsVolumeCache_))
        effectsVolumeCache_ = Preferences::GetFloatIn(kEffectsVolumeKey, 1.f, 0.f, 1.f);
    return effectsVolumeCache_;
}

void GameUtils::SetEffectsVolume(float value) {
    effectsVolumeCache_ = value;
    Preferences::SetFloat(kEffectsVolumeKey, value);
    SetMixer(AudioMixer::kEffectsVolume, value);
}

float GameUtils::Sensitivity() {
    // The settings slider's range.
    if (!Cached(sensitivityCache_))
        sensitivityCache_ = Preferences::GetFloatIn(kSensitivityKey, 1.f, 0.1f, 3.f);
    return sensitivityCache_;
}

void GameUtils::SetSensitivity(float value) {
    sensitivityCache_ = value;
    Preferences::SetFloat(kSensitivityKey, value);
}

float GameUtils::LinearToDecibels(float linearVolume) {
    // The logarithm has no finite value at 0, so silence gets a fixed floor. Above it, 1 gives 0
    // dB and 0.5 about -6 dB.
    if (linearVolume <= 0.f) return -144.f;
    return 20.f * std::log10(linearVolume);
}

// Leaves the mixer as it is; ApplyMixerVolumes has to follow for re-read volumes to be heard.
void GameUtils::ForgetCachedSettings() {
    musicVolumeCache_ = -1.f;
    effectsVolumeCache_ = -1.f;
    sensitivityCache_ = -1.f;
}

void GameUtils::ApplyMixerVolumes() {
    SetMixer(AudioMixer::kMusicVolume, MusicVolume());
    SetMixer(AudioMixer::kEffectsVolume, EffectsVolume());
}

void GameUtils::SetAutoSupplyEnabled(bool value) {
    autoSupplyEnabled_ = value;
    // Raised after the flag is set, so listeners that read it see the new value, and raised even
    // when the value did not change.
    AutoSupplyChanged().Invoke(value);
}

ui::Event<bool>& GameUtils::AutoSupplyChanged() {
    static ui::Event<bool> changed;
    return changed;
}

int GameUtils::SurfaceIndex(std::string_view materialName) {
    if (materialName == "Metal") return 0;
    if (materialName == "Wood") return 1;
    if (materialName == "Drit") return 3;
    if (materialName == "Rock") return 4;
    if (materialName == "Flesh") return 5;
    // The match is exact and case-sensitive, so "metal" ends up here as well.
    return 2;
}

Vector3 GameUtils::DriveVelocity(const Vector3& wPos, const Vector3& source,
                                 const Vector3& velocity, float power, float velMult,
                                 float fixedDeltaTime) {
    // A power above 1 stretches the step over which the gap is closed (softer pull).
    const float f = power <= 1.f ? 50.f : 50.f - 49.f * (power - 1.f);
    // The lower bound keeps the divisor positive when the step is 0 or f is negative, as at power
    // 3 (50 - 98 = -48).
    const float dt = std::clamp(fixedDeltaTime * f, 0.005f, 1.f);
    const float p = std::clamp(power, 0.f, 1.f);
    // Blends from the current velocity to the pull: power 0 keeps the old velocity, 0.5 averages
    // the two, 1 replaces it. With a 0.02 step and power 1, dt is 1 and the result is the gap
    // times velMult.
    return velocity + p * ((wPos - source) / dt * velMult - velocity);
}

}  // namespace gw
