#pragma once
// The small synthesiser the game's sounds are made with: a float signal at a sample rate,
// oscillators, noise, envelopes, filters and a formant voice. Everything is deterministic:
// randomness comes from a content generator seeded by the sound's name, never from the
// game's own generator, so every run makes the same samples.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace gw::synth {

constexpr float kPi = 3.14159265358979f;
constexpr float kTau = 2.f * kPi;

/// xorshift-style generator for content only.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    /// Seeded from a name (FNV-1a) and a salt, so each sound and variant has its own stream.
    static Rng For(std::string_view name, std::uint32_t salt = 0);
    std::uint32_t Next();
    /// [0, 1)
    float Uniform();
    float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
    /// [-1, 1)
    float Bipolar() { return 2.f * Uniform() - 1.f; }
    /// Roughly normal, mean 0, deviation 1.
    float Gauss();

private:
    std::uint32_t state_;
};

/// A mono signal being built.
class Signal {
public:
    Signal(int rate, float seconds);
    int rate() const { return rate_; }
    std::size_t size() const { return s_.size(); }
    float seconds() const { return static_cast<float>(s_.size()) / rate_; }
    float dt() const { return 1.f / rate_; }
    float& operator[](std::size_t i) { return s_[i]; }
    float operator[](std::size_t i) const { return s_[i]; }
    std::vector<float>& data() { return s_; }
    const std::vector<float>& data() const { return s_; }
    std::size_t IndexAt(float seconds) const;

    /// Mixes `other` in starting at `at` seconds; what runs past the end is cut off, or, with
    /// `wrap`, continues from the start (for loops).
    void Add(const Signal& other, float at, float gain = 1.f, bool wrap = false);
    void Scale(float gain);
    /// Scales so the loudest sample is `peak` (0..1). A silent signal stays silent.
    void Normalise(float peak);
    void FadeIn(float seconds);
    void FadeOut(float seconds);
    /// Removes the average so a clip does not start or end with an offset.
    void RemoveDc();
    /// Makes a loop: the last `crossfade` seconds are blended into the start and cut off, so
    /// the end runs smoothly into the beginning.
    void MakeSeamless(float crossfade);
    /// Soft saturation, `drive` > 0.
    void Saturate(float drive);
    float Peak() const;

    AudioClipPtr ToClip(std::string name) const;

private:
    int rate_;
    std::vector<float> s_;
};

/// Second-order filter (the audio-EQ cookbook forms). Parameters may change every sample.
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass, Peak };
    Biquad() = default;
    Biquad(Kind kind, float rate, float hz, float q = 0.7071f, float gainDb = 0.f);
    void Set(float hz, float q = 0.7071f, float gainDb = 0.f);
    float Process(float x);

private:
    Kind kind_ = Kind::LowPass;
    float rate_ = 22050;
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

/// One-pole low-pass, cheap smoothing.
class OnePole {
public:
    OnePole(float rate, float hz) { Set(rate, hz); }
    void Set(float rate, float hz);
    float Process(float x) { return y_ += a_ * (x - y_); }

private:
    float a_ = 1, y_ = 0;
};

/// A phase accumulator: call with the frequency each sample.
class Phase {
public:
    explicit Phase(float start = 0.f) : p_(start) {}
    /// Advances and returns the phase in [0, 1).
    float Step(float hz, float rate);
    float value() const { return static_cast<float>(p_); }

private:
    double p_;
};

float Sine(float phase01);
/// Band-limited-ish sawtooth and square (polyBLEP) for a phase in [0, 1) at `hz`.
float Saw(float phase01, float hz, float rate);
float Square(float phase01, float hz, float rate);
/// One period of a glottal pulse (Rosenberg shape, derivative), phase in [0, 1).
float Glottal(float phase01, float openQuotient = 0.6f);

// Envelopes of time t (seconds).
float ExpDecay(float t, float tau);
float AttackDecay(float t, float attack, float tau);
/// Rises over `attack`, holds, falls over `release`, ends at `length`.
float Trapezoid(float t, float attack, float release, float length);
float SmoothStep(float edge0, float edge1, float x);
float Lerp(float a, float b, float t);

/// Vowel formants (frequencies, bandwidths and relative levels of the first three).
struct Vowel {
    std::array<float, 3> hz;
    std::array<float, 3> bandwidth;
    std::array<float, 3> level;
};
Vowel VowelA();   // "ah"
Vowel VowelO();   // "oh"
Vowel VowelU();   // "oo"
Vowel VowelUh();  // the neutral "uh"
Vowel VowelE();   // "eh"
Vowel Mix(const Vowel& a, const Vowel& b, float t);
/// Shifts every formant (a shorter vocal tract: > 1).
Vowel Scaled(const Vowel& v, float factor);

/// Three parallel band-passes shaping a source into a vowel.
class FormantFilter {
public:
    explicit FormantFilter(float rate);
    void Set(const Vowel& v);
    float Process(float x);

private:
    std::array<Biquad, 3> bands_;
    std::array<float, 3> level_{1, 1, 1};
};

/// Noise with a given colour.
class Noise {
public:
    explicit Noise(Rng& rng) : rng_(rng) {}
    float White() { return rng_.Bipolar(); }
    /// Pink-ish (Paul Kellet's economy filter).
    float Pink();
    /// Brown (integrated white), for rumble.
    float Brown();

private:
    Rng& rng_;
    float b0_ = 0, b1_ = 0, b2_ = 0, brown_ = 0;
};

}  // namespace gw::synth
