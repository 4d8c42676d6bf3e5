#pragma once
// The audio backend of one engine: the output device, the voices of every AudioSource and
// the mix. In a window it tries the sound card once; headless, or when no card opens, it
// mixes into memory in step with game time: each frame renders exactly the samples of that
// frame's deltaTime, so the result is deterministic and playback logic is the same either
// way. Game code reaches it only through AudioSource, AudioListener and AudioMixer; tests
// read the mix here.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace gw {

class AudioSource;
class AudioListener;

class AudioSystem final : public EngineSystem {
public:
    enum class Mode {
        Device,    // a real output device plays in real time
        Loopback,  // mixed into memory by game time
        Silent,    // no mixer at all (OpenAL failed); playback is still tracked
    };
    /// Sample rate of the in-memory mix.
    static constexpr int kLoopbackRate = 44100;

    AudioSystem();
    ~AudioSystem() override;

    /// The system of the current engine (made on first use).
    static AudioSystem& Current();

    Mode mode() const;
    int sampleRate() const;
    /// Samples per channel mixed (or, on a device, accounted) since start.
    std::int64_t clock() const;

    /// The last frame's mix, interleaved stereo floats (left, right); empty on a device.
    std::span<const float> lastBlock() const;
    /// Root mean square of the last mix over both channels (0 on a device).
    float lastBlockRms() const;
    float lastBlockRms(int channel) const;
    /// Every sample mixed since recording started, interleaved stereo (tests, tools).
    void SetRecording(bool on);
    const std::vector<float>& recording() const;

    /// Voices currently started or waiting for a delayed start.
    int voiceCount() const;

    void OnFrameEnd(float deltaTime) override;

    // Used by AudioSource and AudioListener.
    void StartVoice(AudioSource* source, const AudioClipPtr& clip, bool main, float volumeScale,
                    float delaySeconds);
    void StopVoices(AudioSource* source, bool mainOnly);
    void PauseVoices(AudioSource* source, bool paused);
    bool IsPlaying(const AudioSource* source) const;
    float MainPosition(const AudioSource* source) const;
    void AddSource(AudioSource* source);
    void ForgetSource(AudioSource* source);
    void AddListener(AudioListener* listener);
    void RemoveListener(AudioListener* listener);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace gw
