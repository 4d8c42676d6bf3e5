/*
 * Turns play, pause and stop calls on a scene object into voices kept by the audio system, and
 * works out how loud the source is at a distance. The source stores no playback state: position
 * and playing status are asked of the system through system_, which stays null until the first
 * play. Source and system hold raw pointers to each other, so OnDestroy and the destructor
 * unregister here, while a system that dies first calls Detach.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace gw {

GW_REGISTER_COMPONENT(AudioSource);

AudioSource::~AudioSource() {
    if (system_) system_->ForgetSource(this);
}

AudioSystem* AudioSource::Attach() {
    if (!system_ && Engine::HasCurrent()) {
        system_ = &AudioSystem::Current();
        system_->AddSource(this);
    }
    return system_;
}

void AudioSource::Detach() { system_ = nullptr; }

void AudioSource::Play() {
    PlayDelayed(0.f);
}

void AudioSource::PlayDelayed(float delay) {
    if (!clip && !clipName_.empty()) {
        clip = FindAudioClip(clipName_);
        if (!clip) {
            LogError("audio: no clip named \"" + clipName_ + "\" for " + gameObject()->name);
            // Forgetting the name keeps later plays from searching and logging again.
            clipName_.clear();
        }
    }
    AudioSystem* system = Attach();
    if (!system) return;
    // Comes before the checks below, so a play without a usable clip still ends the old main
    // voice; one-shots go on.
    system->StopVoices(this, true);
    if (!clip || clip->sampleCount() == 0 || !isActiveAndEnabled()) return;
    system->StartVoice(this, clip, true, 1.f, std::isfinite(delay) ? std::max(delay, 0.f) : 0.f);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot || oneShot->sampleCount() == 0 || !isActiveAndEnabled()) return;
    AudioSystem* system = Attach();
    if (!system) return;
    float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.f) : 1.f;
    system->StartVoice(this, oneShot, false, scale, 0.f);
}

void AudioSource::Stop() {
    if (system_) system_->StopVoices(this, false);
}

void AudioSource::Pause() {
    if (system_) system_->PauseVoices(this, true);
}

void AudioSource::UnPause() {
    if (system_) system_->PauseVoices(this, false);
}

bool AudioSource::isPlaying() const { return system_ && system_->IsPlaying(this); }

float AudioSource::time() const { return system_ ? system_->MainPosition(this) : 0.f; }

float AudioSource::DistanceGain(float distance) const {
    float blend = std::clamp(spatialBlend, 0.f, 1.f);
    if (blend <= 0.f) return 1.f;
    float d = std::max(distance, 0.f);
    float g;
    if (!rolloff.empty()) {
        // A custom curve is read in fractions of maxDistance: 5 out of 20 gives x = 0.25.
        float range = std::max(maxDistance, 1e-3f);
        g = rolloff.Evaluate(d / range);
    } else {
        // Inverse distance from minDistance; it stops falling at maxDistance.
        float minD = std::max(minDistance, 1e-3f);
        d = std::min(d, std::max(maxDistance, minD));
        g = d <= minD ? 1.f : minD / d;
    }
    // Blends between full volume and the distance gain: minDistance 2, maxDistance 20, distance 8
    // and blend 0.5 give g = 0.25 and a result of 0.625.
    return 1.f + (g - 1.f) * blend;
}

void AudioSource::Visit(FieldVisitor& v) {
    // A name that found no clip is still written out, and after loading it is kept so that
    // PlayDelayed can search again.
    std::string clipField = clip ? clip->name() : clipName_;
    v.Value("clip", clipField);
    if (v.Loading()) {
        clipName_ = clipField;
        clip = clipField.empty() ? nullptr : FindAudioClip(clipField);
    }
    GW_FIELD(v, playOnAwake);
    GW_FIELD(v, loop);
    GW_FIELD(v, volume);
    GW_FIELD(v, pitch);
    GW_FIELD(v, spatialBlend);
    GW_FIELD(v, minDistance);
    GW_FIELD(v, maxDistance);
    GW_FIELD(v, rolloff);
    std::string group = outputGroup == AudioGroup::Music ? "Music" : "Effects";
    v.Value("outputGroup", group);
    if (v.Loading()) {
        if (group == "Music") {
            outputGroup = AudioGroup::Music;
        } else if (group == "Effects") {
            outputGroup = AudioGroup::Effects;
        } else {
            LogError("audio: unknown output group \"" + group + "\" (Music or Effects)");
        }
    }
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    Stop();
    if (system_) system_->ForgetSource(this);
    system_ = nullptr;
}

}  // namespace gw
