/*
 * The basic tools of synthesis: a seeded generator, a mono sample buffer, filters, oscillators,
 * envelopes and vowel resonances. Sounds are computed sample by sample as floats, collected in a
 * Signal, and turned into 16-bit audio by ToClip; until then values may exceed 1. Filters, phases
 * and noise sources carry state from one sample to the next, so they must be run in time order,
 * and independent sounds need their own objects. Oscillators take a phase in cycles from 0 to 1,
 * and envelopes take seconds.
 */
#include "game/content/Synth.h"

#include <algorithm>
#include <cmath>

namespace gw::synth {

// --- Rng ---------------------------------------------------------------------------------

Rng Rng::For(std::string_view name, std::uint32_t salt) {
    // FNV-1a hash of the name. The cast to an unsigned byte gives the same seed whether the
    // platform's char is signed or not.
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    h ^= salt * 0x9E3779B9u;
    h *= 16777619u;
    return Rng(h);
}

// The shifts and exclusive-ors turn a zero state into zero again, so the sequence depends on the
// state being non-zero.
std::uint32_t Rng::Next() {
    // xorshift32 followed by a multiply, which hides its weak low bits.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_ * 0x2545F491u;
}

// Keeps the top 24 bits, which a float holds exactly, so the result can be 0 but never rounds up
// to 1.
float Rng::Uniform() { return static_cast<float>(Next() >> 8) / 16777216.f; }

// Four uniform values sum to a mean of 2 and a variance of 1/3; subtracting 2 and multiplying by
// the root of 3 gives mean 0 and variance 1. Unlike a true Gaussian it never goes beyond about
// 3.46 either way.
float Rng::Gauss() { return (Uniform() + Uniform() + Uniform() + Uniform() - 2.f) * 1.7320508f; }

// --- Signal ------------------------------------------------------------------------------

Signal::Signal(int rate, float seconds)
    : rate_(rate), s_(static_cast<std::size_t>(std::max(0.f, seconds) * rate + 0.5f), 0.f) {}

// Rounds to the nearest sample, and negative times count as 0, so a part added at a negative time
// starts at the beginning with its head intact.
std::size_t Signal::IndexAt(float seconds) const {
    return static_cast<std::size_t>(std::max(0.f, seconds) * rate_ + 0.5f);
}

void Signal::Add(const Signal& other, float at, float gain, bool wrap) {
    // Also guards the remainder below against division by zero.
    if (s_.empty()) return;
    std::size_t start = IndexAt(at);
    for (std::size_t i = 0; i < other.size(); ++i) {
        std::size_t j = start + i;
        if (j >= s_.size()) {
            if (!wrap) break;
            // Folds a tail back to the start for loops: in a buffer of 1,000 samples, a part
            // starting at 900 puts its sample 150 at index 50.
            j %= s_.size();
        }
        s_[j] += other[i] * gain;
    }
}

void Signal::Scale(float gain) {
    for (float& x : s_) x *= gain;
}

float Signal::Peak() const {
    float p = 0;
    for (float x : s_) p = std::max(p, std::fabs(x));
    return p;
}

void Signal::Normalise(float peak) {
    float p = Peak();
    // Silence is left alone; dividing by its peak would fill the buffer with invalid numbers.
    if (p > 1e-9f) Scale(peak / p);
}

void Signal::FadeIn(float seconds) {
    std::size_t n = std::min(s_.size(), IndexAt(seconds));
    for (std::size_t i = 0; i < n; ++i) s_[i] *= static_cast<float>(i) / n;
}

void Signal::FadeOut(float seconds) {
    std::size_t n = std::min(s_.size(), IndexAt(seconds));
    for (std::size_t i = 0; i < n; ++i) s_[s_.size() - 1 - i] *= static_cast<float>(i) / n;
}

void Signal::RemoveDc() {
    if (s_.empty()) return;
    double mean = 0;
    for (float x : s_) mean += x;
    mean /= s_.size();
    for (float& x : s_) x -= static_cast<float>(mean);
}

// Blends the last stretch into the first and then cuts it off. With 1,000 samples and a crossfade
// of 100, 900 remain, and the new first sample is almost entirely the old sample 900, which
// naturally followed 899. The sound gets shorter by the crossfade, so a loop of exact length must
// be rendered that much longer.
void Signal::MakeSeamless(float crossfade) {
    // Limited to half the buffer so that the head and tail do not overlap.
    std::size_t c = std::min(IndexAt(crossfade), s_.size() / 2);
    if (c == 0) return;
    std::size_t n = s_.size();
    for (std::size_t i = 0; i < c; ++i) {
        float t = (static_cast<float>(i) + 0.5f) / c;
        // The squares of the two weights add up to 1, which keeps the loudness of unrelated
        // material such as noise steady through the blend.
        float in = std::sin(0.5f * kPi * t);
        float out = std::cos(0.5f * kPi * t);
        s_[i] = s_[i] * in + s_[n - c + i] * out;
    }
    s_.resize(n - c);
}

void Signal::Saturate(float drive) {
    // Dividing by this maps an input of 1 back to 1 while raising quieter samples: with a drive of
    // 2, 0.5 becomes about 0.79. The drive must not be 0, which would make the divisor 0.
    float norm = std::tanh(drive);
    for (float& x : s_) x = std::tanh(x * drive) / norm;
}

AudioClipPtr Signal::ToClip(std::string name) const {
    std::vector<std::int16_t> pcm(s_.size());
    for (std::size_t i = 0; i < s_.size(); ++i) {
        // Without the clamp, a mix peaking above 1 would not fit into 16 bits.
        float v = std::clamp(s_[i], -1.f, 1.f) * 32767.f;
        pcm[i] = static_cast<std::int16_t>(std::lround(v));
    }
    return AudioClip::Create(std::move(name), rate_, std::move(pcm));
}

// --- Filters -----------------------------------------------------------------------------

Biquad::Biquad(Kind kind, float rate, float hz, float q, float gainDb) : kind_(kind), rate_(rate) {
    Set(hz, q, gainDb);
}

// Changes only the coefficients and keeps the stored samples, so a filter can be retuned in the
// middle of a sound.
void Biquad::Set(float hz, float q, float gainDb) {
    // Kept below half the sample rate, where the formulas stop being meaningful.
    float f = std::clamp(hz, 10.f, 0.49f * rate_);
    float w0 = kTau * f / rate_;
    float cw = std::cos(w0);
    float alpha = std::sin(w0) / (2.f * std::max(q, 0.05f));
    float b0, b1, b2, a0, a1, a2;
    switch (kind_) {
        case Kind::LowPass:
            b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
            a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
            break;
        case Kind::HighPass:
            b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
            a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
            break;
        case Kind::BandPass:
            b0 = alpha, b1 = 0, b2 = -alpha;
            a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
            break;
        case Kind::Peak:
        default: {
            // Divided by 40 rather than 20 because the gain at the centre is a squared: 6 dB gives
            // a = 1.41 and a gain of about 2.
            float a = std::pow(10.f, gainDb / 40.f);
            b0 = 1 + alpha * a, b1 = -2 * cw, b2 = 1 - alpha * a;
            a0 = 1 + alpha / a, a1 = -2 * cw, a2 = 1 - alpha / a;
            break;
        }
    }
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = a1 / a0, a2_ = a2 / a0;
}

float Biquad::Process(float x) {
    float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x;
    y2_ = y1_, y1_ = y;
    return y;
}

void OnePole::Set(float rate, float hz) {
    a_ = 1.f - std::exp(-kTau * std::max(hz, 0.01f) / rate);
}

// --- Oscillators -------------------------------------------------------------------------

float Phase::Step(float hz, float rate) {
    // Returns the phase from before the step, so the first sample is at phase 0 and a sine starts
    // from silence. The sum is kept in double so that long tones do not drift.
    double v = p_;
    p_ += static_cast<double>(hz) / rate;
    p_ -= std::floor(p_);
    return static_cast<float>(v);
}

float Sine(float phase01) { return std::sin(kTau * phase01); }

namespace {
// Rounds off a jump over one sample on either side of the wrap, which reduces aliasing. It runs
// from -1 at t = 0 to nearly 1 just before t = 1, and is 0 elsewhere.
float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.f;
    }
    if (t > 1.f - dt) {
        t = (t - 1.f) / dt;
        return t * t + t + t + 1.f;
    }
    return 0.f;
}
}  // namespace

float Saw(float p, float hz, float rate) {
    float dt = std::clamp(hz / rate, 1e-6f, 0.5f);
    return (2.f * p - 1.f) - PolyBlep(p, dt);
}

float Square(float p, float hz, float rate) {
    float dt = std::clamp(hz / rate, 1e-6f, 0.5f);
    float v = p < 0.5f ? 1.f : -1.f;
    v += PolyBlep(p, dt);
    // The falling edge sits at p = 0.5; shifting by half a cycle moves it to the wrap, where
    // PolyBlep applies its correction.
    float q = p + 0.5f;
    q -= std::floor(q);
    v -= PolyBlep(q, dt);
    return v;
}

// One cycle of the slope of the airflow through the glottis. With an open quotient of 0.6 it rises
// and falls as a positive half sine up to 0.36, dives to -1 at 0.6, then jumps to 0 for the closed
// phase. That sudden end excites the formants. The positive and negative areas cancel, so a pulse
// adds no constant offset.
float Glottal(float p, float openQuotient) {
    float oq = std::clamp(openQuotient, 0.2f, 0.95f);
    float tp = 0.6f * oq;  // opening
    float tn = 0.4f * oq;  // closing, steeper
    float scale = 2.f * tn / kPi;  // closing slope peak to 1
    if (p < tp) return scale * 0.5f * kPi / tp * std::sin(kPi * p / tp);
    if (p < tp + tn) return -scale * kPi / (2.f * tn) * std::sin(kPi * (p - tp) / (2.f * tn));
    return 0.f;
}

// --- Envelopes ---------------------------------------------------------------------------

float ExpDecay(float t, float tau) { return t < 0 ? 0.f : std::exp(-t / std::max(tau, 1e-5f)); }

float AttackDecay(float t, float attack, float tau) {
    if (t < 0) return 0.f;
    // An attack of 0 never reaches this division, as t is not negative here.
    if (t < attack) return t / attack;
    return ExpDecay(t - attack, tau);
}

float Trapezoid(float t, float attack, float release, float length) {
    if (t < 0 || t > length) return 0.f;
    float up = attack > 0 ? std::min(1.f, t / attack) : 1.f;
    float down = release > 0 ? std::min(1.f, (length - t) / release) : 1.f;
    // If attack and release overlap, the lower one wins and the top is not reached: with both at
    // 0.8 in a length of 1, the peak is 0.625.
    return std::min(up, down);
}

float SmoothStep(float e0, float e1, float x) {
    // The two edges must differ; giving the larger one first makes a falling curve.
    float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// --- Voice -------------------------------------------------------------------------------

Vowel VowelA() { return {{730, 1090, 2440}, {90, 110, 160}, {1.f, 0.5f, 0.25f}}; }
Vowel VowelO() { return {{570, 840, 2410}, {80, 90, 160}, {1.f, 0.45f, 0.15f}}; }
Vowel VowelU() { return {{300, 870, 2240}, {60, 90, 150}, {1.f, 0.3f, 0.1f}}; }
Vowel VowelUh() { return {{520, 1190, 2390}, {80, 100, 160}, {1.f, 0.5f, 0.2f}}; }
Vowel VowelE() { return {{530, 1840, 2480}, {80, 110, 160}, {1.f, 0.45f, 0.3f}}; }

Vowel Mix(const Vowel& a, const Vowel& b, float t) {
    Vowel v;
    for (int i = 0; i < 3; ++i) {
        v.hz[i] = Lerp(a.hz[i], b.hz[i], t);
        v.bandwidth[i] = Lerp(a.bandwidth[i], b.bandwidth[i], t);
        v.level[i] = Lerp(a.level[i], b.level[i], t);
    }
    return v;
}

Vowel Scaled(const Vowel& v, float factor) {
    Vowel out = v;
    for (int i = 0; i < 3; ++i) {
        out.hz[i] *= factor;
        out.bandwidth[i] *= factor;
    }
    return out;
}

FormantFilter::FormantFilter(float rate) {
    // Placeholder tuning; Set has to be called before the filter represents a vowel.
    for (auto& b : bands_) b = Biquad(Biquad::Kind::BandPass, rate, 500.f, 5.f);
}

void FormantFilter::Set(const Vowel& v) {
    for (int i = 0; i < 3; ++i) {
        bands_[i].Set(v.hz[i], v.hz[i] / std::max(v.bandwidth[i], 20.f));
        level_[i] = v.level[i];
    }
}

// The bands run side by side on the same input, so each level affects its own resonance only.
float FormantFilter::Process(float x) {
    float y = 0;
    for (int i = 0; i < 3; ++i) y += level_[i] * bands_[i].Process(x);
    return y;
}

// Sums three smoothed copies of the same white noise, each with a different memory, to approximate
// a spectrum falling 3 dB per octave.
float Noise::Pink() {
    float w = rng_.Bipolar();
    b0_ = 0.99765f * b0_ + w * 0.0990460f;
    b1_ = 0.96300f * b1_ + w * 0.2965164f;
    b2_ = 0.57000f * b2_ + w * 1.0526913f;
    return (b0_ + b1_ + b2_ + w * 0.1848f) * 0.25f;
}

float Noise::Brown() {
    // The division pulls the running sum back towards 0 so that it cannot wander off: with inputs
    // within 1 either way, it stays within 1 too.
    brown_ = (brown_ + 0.02f * rng_.Bipolar()) / 1.02f;
    return brown_ * 3.5f;
}

}  // namespace gw::synth
