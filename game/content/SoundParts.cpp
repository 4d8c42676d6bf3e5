/*
 * Each Add function renders its part into a buffer of its own, at the target's sample rate, and
 * then mixes it in at `at` seconds. Curves are read at u = i / n, so u starts at 0 and stays just
 * below 1. Clicks, voices and breaths are normalised first, which makes `gain` their peak level;
 * the other parts are mixed without that step. Functions that take an Rng advance the caller's
 * generator, so reordering calls in a recipe changes the noise in everything after them.
 */
#include "game/content/SoundParts.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gw::content {

using synth::Biquad;
using synth::FormantFilter;
using synth::Phase;

Curve Constant(float v) {
    return [v](float) { return v; };
}

Curve Ramp(float a, float b) {
    return [a, b](float u) { return a + (b - a) * std::clamp(u, 0.f, 1.f); };
}

Curve Points(std::initializer_list<float> values) {
    // The initializer_list's storage does not outlive the call, so the curve needs its own copy.
    std::vector<float> v(values);
    return [v](float u) {
        if (v.empty()) return 0.f;
        // A single value has no segment to interpolate, and size() - 2 below would wrap round to a
        // huge index.
        if (v.size() == 1) return v[0];
        float x = std::clamp(u, 0.f, 1.f) * static_cast<float>(v.size() - 1);
        // Keeps i + 1 inside the vector at the right end: with three values, u = 1 gives x = 2, i
        // is held at 1, t becomes 1 and the result is v[2].
        std::size_t i = std::min(static_cast<std::size_t>(x), v.size() - 2);
        float t = x - static_cast<float>(i);
        return v[i] + (v[i + 1] - v[i]) * t;
    };
}

void AddClick(Signal& s, float at, Rng& rng, float hz, float q, float gain, float tau) {
    const int rate = s.rate();
    // After seven time constants the decay is down to about a thousandth, so the end of the buffer
    // makes no audible step.
    Signal part(rate, tau * 7.f + 0.002f);
    Biquad band(Biquad::Kind::BandPass, static_cast<float>(rate), hz, q);
    for (std::size_t i = 0; i < part.size(); ++i) {
        float t = static_cast<float>(i) / rate;
        part[i] = band.Process(rng.Bipolar()) * synth::AttackDecay(t, 0.0004f, tau);
    }
    // A band-pass of noise is quiet next to its input: bring the burst up to `gain`.
    part.Normalise(1.f);
    s.Add(part, at, gain);
}

void AddThump(Signal& s, float at, float hz, float endHz, float tau, float gain) {
    const int rate = s.rate();
    Signal part(rate, tau * 7.f);
    Phase phase;
    for (std::size_t i = 0; i < part.size(); ++i) {
        float t = static_cast<float>(i) / rate;
        // The pitch falls with half the time constant of the level. From 120 to 40 Hz, at t = tau
        // it has reached 40 + 80 * 0.135, about 51 Hz. The phase is accumulated step by step
        // because the frequency keeps changing.
        float f = endHz + (hz - endHz) * std::exp(-t / (0.5f * tau));
        part[i] = synth::Sine(phase.Step(f, static_cast<float>(rate))) *
                  synth::AttackDecay(t, 0.0015f, tau);
    }
    s.Add(part, at, gain);
}

void AddModes(Signal& s, float at, std::initializer_list<Mode> modes, float gain,
              float pitchScale) {
    const int rate = s.rate();
    float longest = 0;
    for (const Mode& m : modes) longest = std::max(longest, m.tau);
    Signal part(rate, longest * 7.f);
    for (const Mode& m : modes) {
        float hz = m.hz * pitchScale;
        // A partial close to or above half the sample rate would fold back as a false lower tone.
        // The limit is 10,584 Hz at a rate of 22,050 and 5,292 Hz at 11,025.
        if (hz >= 0.48f * rate) continue;
        for (std::size_t i = 0; i < part.size(); ++i) {
            float t = static_cast<float>(i) / rate;
            part[i] += m.gain * std::sin(synth::kTau * hz * t) * synth::AttackDecay(t, 0.0005f, m.tau);
        }
    }
    s.Add(part, at, gain);
}

void AddNoiseBand(Signal& s, float at, float length, Rng& rng, float lowHz, float highHz,
                  const Curve& envelope, float gain) {
    const int rate = s.rate();
    const float r = static_cast<float>(rate);
    Signal part(rate, length);
    // Two filters in series on each side double the steepness of the band's edges. Each needs its
    // own object, since a filter remembers its past samples.
    Biquad hp1(Biquad::Kind::HighPass, r, lowHz), hp2(Biquad::Kind::HighPass, r, lowHz);
    Biquad lp1(Biquad::Kind::LowPass, r, highHz), lp2(Biquad::Kind::LowPass, r, highHz);
    const float n = static_cast<float>(std::max<std::size_t>(part.size(), 1));
    for (std::size_t i = 0; i < part.size(); ++i) {
        float x = lp2.Process(lp1.Process(hp2.Process(hp1.Process(rng.Bipolar()))));
        part[i] = x * envelope(static_cast<float>(i) / n);
    }
    // Narrow bands lose most of the noise's energy; level them by their width.
    float width = std::clamp((highHz - lowHz) / (0.5f * r), 0.02f, 1.f);
    // Noise power grows with bandwidth, so amplitude goes with its square root. A band of 1,000 to
    // 3,000 Hz at 22,050 has a width of 0.18 and is raised about 2.35 times; the floor of 0.02
    // limits the boost to about 7.
    s.Add(part, at, gain / std::sqrt(width));
}

void AddTone(Signal& s, float at, float length, const Curve& hz, float gain, float attack,
             float release, std::initializer_list<float> harmonics) {
    const int rate = s.rate();
    Signal part(rate, length);
    Phase phase;
    const float n = static_cast<float>(std::max<std::size_t>(part.size(), 1));
    for (std::size_t i = 0; i < part.size(); ++i) {
        float u = static_cast<float>(i) / n;
        float f = hz(u);
        float p = phase.Step(f, static_cast<float>(rate));
        float v = synth::Sine(p);
        int k = 2;
        for (float level : harmonics) {
            // The list starts at the second harmonic, so {0.5, 0.25} sets the second and third.
            // The check is made per sample, so a harmonic drops out while a rising pitch carries
            // it too high. As p wraps after a whole cycle, p * k wraps by whole cycles too and the
            // wave stays continuous.
            if (f * k < 0.48f * rate) v += level * synth::Sine(std::fmod(p * k, 1.f));
            ++k;
        }
        float t = static_cast<float>(i) / rate;
        part[i] = v * synth::Trapezoid(t, attack, release, length);
    }
    s.Add(part, at, gain);
}

// Builds a pulse train with slight irregularities, blends in breath noise, and shapes the mixture
// with the vowel's resonances and a gentle low-pass.
void AddVoice(Signal& s, float at, float length, Rng& rng, const VoiceSpec& voice, float gain) {
    const int rate = s.rate();
    const float r = static_cast<float>(rate);
    Signal part(rate, length);
    FormantFilter formants(r);
    Biquad breathBand(Biquad::Kind::BandPass, r, 2500.f, 0.6f);
    Biquad tilt(Biquad::Kind::LowPass, r, 4200.f);
    double phase = 0;
    float periodJitter = 0, periodLevel = 1;
    int period = 0;
    const float n = static_cast<float>(std::max<std::size_t>(part.size(), 1));
    for (std::size_t i = 0; i < part.size(); ++i) {
        float u = static_cast<float>(i) / n;
        // Retuning every 32 samples, about 1.5 ms at 22,050 Hz, saves recomputing the filters each
        // time. Index 0 is included, so the vowel is set before the first sample passes.
        if (i % 32 == 0) formants.Set(synth::Scaled(voice.vowel(u), voice.formantScale));
        float f0 = std::max(20.f, voice.f0(u)) * (1.f + periodJitter);
        phase += f0 / r;
        // Jitter and shimmer are drawn once per cycle and held, so the pulse is not distorted
        // midway.
        if (phase >= 1.0) {
            phase -= 1.0;
            ++period;
            periodJitter = voice.jitter * rng.Gauss();
            periodLevel = 1.f + voice.shimmer * rng.Gauss();
            // Weakening every second pulse makes the pattern repeat at half the pitch, heard as
            // roughness. A roughness of 0.4 leaves those pulses at 0.6 of their level.
            if (voice.roughness > 0 && (period & 1)) periodLevel *= 1.f - voice.roughness;
        }
        float p = static_cast<float>(phase);
        float glottal = synth::Glottal(p, voice.openQuotient) * periodLevel;
        // Aspiration is loudest while the glottis is open.
        float open = p < voice.openQuotient ? 1.f : 0.35f;
        float noise = breathBand.Process(rng.Bipolar()) * open * 3.f;
        float source = glottal * (1.f - voice.breath) + noise * voice.breath;
        part[i] = tilt.Process(formants.Process(source)) * std::max(0.f, voice.amplitude(u));
    }
    // Only the shape of the amplitude curve counts: a constant 0.5 ends up as loud as a constant
    // 1.
    part.Normalise(1.f);
    s.Add(part, at, gain);
}

void AddBreath(Signal& s, float at, float length, Rng& rng,
               const std::function<Vowel(float)>& vowel, const Curve& envelope, float gain,
               float formantScale) {
    const int rate = s.rate();
    const float r = static_cast<float>(rate);
    Signal part(rate, length);
    FormantFilter formants(r);
    // A little air above the formants, but most of a breath's energy sits below 4 kHz.
    Biquad hiss(Biquad::Kind::BandPass, r, 3500.f, 1.2f);
    Biquad lp1(Biquad::Kind::LowPass, r, 4500.f), lp2(Biquad::Kind::LowPass, r, 4500.f);
    const float n = static_cast<float>(std::max<std::size_t>(part.size(), 1));
    for (std::size_t i = 0; i < part.size(); ++i) {
        float u = static_cast<float>(i) / n;
        if (i % 32 == 0) {
            // Turbulent air excites the tract less sharply than the voice does.
            Vowel v = synth::Scaled(vowel(u), formantScale);
            // A wider band means a weaker resonance: 730 Hz with a bandwidth of 90 has a Q of 8.1,
            // and 3.2 after widening.
            for (float& b : v.bandwidth) b *= 2.5f;
            formants.Set(v);
        }
        float w = rng.Bipolar();
        float x = formants.Process(w) + 0.06f * hiss.Process(w);
        part[i] = lp2.Process(lp1.Process(x)) * envelope(u);
    }
    part.Normalise(1.f);
    s.Add(part, at, gain);
}

Curve LoopingPitch(const Curve& hz, float length, int rate) {
    // Rounded just as the Signal constructor rounds, so the sum below covers the same samples
    // AddTone will render for this length and rate.
    std::size_t n = static_cast<std::size_t>(length * rate + 0.5f);
    double cycles = 0;
    for (std::size_t i = 0; i < n; ++i) cycles += hz(static_cast<float>(i) / n) / rate;
    // For 440.4 cycles in the loop the factor is 440 / 440.4, a barely audible change of pitch. At
    // least one cycle is kept, so a very slow curve is not scaled to zero.
    double whole = std::max(1.0, std::round(cycles));
    float factor = cycles > 0 ? static_cast<float>(whole / cycles) : 1.f;
    return [hz, factor](float u) { return hz(u) * factor; };
}

}  // namespace gw::content
