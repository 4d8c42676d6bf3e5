#pragma once
// A sound emitter on a scene object. It plays its own clip (Play, PlayDelayed; looped or
// not) and any number of fire-and-forget one-shots on top (PlayOneShot). Playback follows
// game time: a clip of length L started now stops being played L / pitch seconds of game
// time later, with or without a sound card.
#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/RolloffCurve.h"
#include "engine/core/GameObject.h"

namespace gw {

class AudioSystem;

class AudioSource final : public Component {
    GW_COMPONENT(AudioSource)
public:
    ~AudioSource() override;

    // Settings; changes act on sounds already playing at the next mix.
    /// The clip Play starts. Giving the source another clip ends the one playing (isPlaying
    /// turns false at once, one-shots go on), so the next Play starts the new clip.
    AudioClipPtr clip;
    /// Plays the clip whenever the source becomes enabled.
    bool playOnAwake = false;
    /// Applies to the clip started by Play/PlayDelayed, not to one-shots.
    bool loop = false;
    /// 0..1; multiplies every sound of the source.
    float volume = 1.f;
    /// Playback rate: 2 plays twice as fast, an octave up. Clamped to [0.05, 4].
    float pitch = 1.f;
    /// 0: plain 2D (no position, no roll-off); 1: fully 3D at this object's position.
    float spatialBlend = 0.f;
    /// 3D: within this distance the gain is full (used only when `rolloff` is empty).
    float minDistance = 1.f;
    /// 3D: the distance the roll-off curve spans; beyond it the curve's last value holds.
    float maxDistance = 500.f;
    /// 3D: gain over distance / maxDistance. Empty: inverse distance from minDistance.
    RolloffCurve rolloff;
    /// The mixer group whose volume parameter applies.
    AudioGroup outputGroup = AudioGroup::Effects;

    /// Starts the clip from its beginning (a clip already playing restarts). Does nothing
    /// without a clip. One-shots keep playing.
    void Play();
    /// As Play, starting `delay` seconds of game time from now. isPlaying is already true
    /// while the start is pending.
    void PlayDelayed(float delay);
    /// Plays `oneShot` once on top of whatever plays, with `volumeScale` times the source
    /// volume. Never loops; Stop ends it too.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.f);
    /// Ends every sound of the source, pending delayed starts included.
    void Stop();
    /// Holds every sound where it is (delayed starts keep their remaining delay).
    void Pause();
    void UnPause();

    /// True while any sound of the source is playing or waiting for its delayed start, and
    /// not paused.
    bool isPlaying() const;
    /// Position in seconds within the clip started by Play (0 when it does not play).
    float time() const;

    /// Gain over distance for the 3D part of this source (1 when 2D).
    float DistanceGain(float distance) const;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    AudioSystem* Attach();
    void Detach();  // from the system's side, when it goes away first
    AudioSystem* system_ = nullptr;
    std::string clipName_;  // from scene files, resolved on first play
};

}  // namespace gw
