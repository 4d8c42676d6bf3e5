/*
 * Tests derive from a fixture that owns an engine, and stepping that engine produces the mix they
 * measure. Recording must be on while the frames run; the collected stereo samples are then
 * reduced to one RMS figure. Generated tones give the sources a known level to start from.
 */
#pragma once
// Shared helpers for the audio tests: a headless engine mixing into memory, test clips and
// measurements of the mix.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace gw::test {

constexpr float kFrame = 1.f / 60.f;

/// A sine tone at full scale `amplitude` (0..1).
inline AudioClipPtr Tone(float seconds, float hz = 440.f, float amplitude = 0.5f,
                         int rate = 22050) {
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(seconds * rate));
    // At amplitude 1 the peak is 32767, the largest 16-bit value, so rounding cannot overflow.
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(
            std::lround(amplitude * 32767.f * std::sin(2 * 3.14159265 * hz * i / rate)));
    return AudioClip::Create("tone", rate, std::move(pcm));
}

// Pools both channels into one figure. A range that runs past the recording is cut short, and an
// empty one gives 0.
inline float Rms(const std::vector<float>& interleaved, std::size_t beginFrame,
                 std::size_t endFrame) {
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t f = beginFrame; f < endFrame && 2 * f + 1 < interleaved.size(); ++f) {
        sum += interleaved[2 * f] * interleaved[2 * f] +
               interleaved[2 * f + 1] * interleaved[2 * f + 1];
        n += 2;
    }
    return n ? static_cast<float>(std::sqrt(sum / n)) : 0.f;
}

class AudioFixture : public ::testing::Test {
protected:
    // Must stay the first member: members are built in declaration order, and the references below
    // call Current() once the engine exists.
    Engine engine;
    AudioSystem& audio = AudioSystem::Current();
    AudioMixer& mixer = AudioMixer::Current();

    // A fatal failure in SetUp keeps the test body from running in the wrong audio mode.
    void SetUp() override { ASSERT_EQ(audio.mode(), AudioSystem::Mode::Loopback); }

    AudioSource* MakeSource(const char* name = "Speaker") {
        return CreateObject(name)->AddComponent<AudioSource>();
    }
    void Run(float seconds, float dt = kFrame) {
        // Rounds instead of truncating, so a quotient just under a whole number, such as 29.9999,
        // still gives 30 frames.
        int frames = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) engine.Step(dt);
    }
    /// Steps `frames` frames and returns the RMS of the mix over all of them.
    float MixRms(int frames, float dt = kFrame) {
        audio.SetRecording(true);
        for (int i = 0; i < frames; ++i) engine.Step(dt);
        float r = Rms(audio.recording(), 0, audio.recording().size() / 2);
        audio.SetRecording(false);
        return r;
    }
};

}  // namespace gw::test
