// Human and zombie sounds made with the formant voice: the three audible symptoms (set A
// coughs, set B wheezes, set C groans) for men and women, the symptoms page's reference
// recordings, zombie growls and a zombie's death.
#include <cmath>
#include <string>

#include "game/content/SoundLibrary.h"
#include "game/content/SoundParts.h"
#include "game/content/SoundRecipes.h"

namespace gw::content {

namespace {

using synth::Biquad;
using synth::Mix;

// Both factors multiply values written for the male voice, so 1 leaves a recipe as it stands.
struct Speaker {
    float pitch;    // fundamental factor
    float formant;  // vocal tract factor
};
constexpr Speaker kMale{1.f, 1.f};
// A cough that starts at 155 Hz for a man starts at 155 * 1.75 = 271 Hz here.
constexpr Speaker kFemale{1.75f, 1.17f};

// An envelope over u from 0 to 1: a straight rise to 1 at attackShare, then an exponential fall
// from 1, so the two parts meet without a jump. Burst(0.05, 5) ends at exp(-4.75), about 0.009. An
// attackShare of 0 starts at full level and never reaches the division.
Curve Burst(float attackShare, float decayRate) {
    return [=](float u) {
        return u < attackShare ? u / attackShare : std::exp(-(u - attackShare) * decayRate);
    };
}

// --- Set A: coughs -------------------------------------------------------------------------

/// One cough: the explosive release, turbulent air through the open throat, a short
/// voiced "hah" and the thump of the chest.
void AddCough(Signal& s, float at, Rng& rng, Speaker who, float strength) {
    AddNoiseBand(s, at, 0.04f, rng, 300.f, 5000.f, Points({1.f, 0.5f, 0.2f}), 0.9f * strength);
    // The breath starts 5 ms and the voice 8 ms after the release, so the noise burst and the
    // thump lead.
    AddBreath(s, at + 0.005f, 0.22f, rng,
              [](float u) { return Mix(synth::VowelA(), synth::VowelUh(), u); }, Burst(0.05f, 5.f),
              0.75f * strength, who.formant);
    VoiceSpec hah;
    // The pitch drops through the cough: 155 to 110 Hz for a man, about 271 to 193 Hz for a woman.
    hah.f0 = [who](float u) { return (155.f - 45.f * u) * who.pitch; };
    hah.amplitude = [](float u) { return std::exp(-u * 4.f); };
    hah.vowel = [](float) { return synth::VowelA(); };
    hah.breath = 0.65f;
    hah.jitter = 0.03f;
    hah.shimmer = 0.1f;
    hah.roughness = 0.2f;
    hah.formantScale = who.formant;
    AddVoice(s, at + 0.008f, 0.16f, rng, hah, 0.3f * strength);
    AddThump(s, at, 110.f, 80.f, 0.03f, 0.25f * strength);
}

// The level curve begins and ends at 0, so the breath can be placed anywhere without a click at
// its edges.
void AddInhale(Signal& s, float at, float length, Rng& rng, Speaker who, float gain) {
    AddBreath(s, at, length, rng,
              [](float u) { return Mix(synth::VowelUh(), synth::VowelU(), u); },
              Points({0.f, 1.f, 0.7f, 0.f}), gain, who.formant);
}

Signal Cough(Rng& rng, Speaker who, int variant) {
    // The length must hold the last part of each variant: the breaths end at 1.12 s (case 0) and
    // 1.18 s (default), and the second cough of case 1 has its breath noise end at 0.565 s. Moving
    // a part later means checking this length too.
    Signal s(kRate, variant == 1 ? 0.75f : 1.2f);
    switch (variant) {
        case 0:  // two coughs and a breath
            AddCough(s, 0.03f, rng, who, 1.f);
            AddCough(s, 0.36f, rng, who, 0.75f);
            AddInhale(s, 0.72f, 0.4f, rng, who, 0.15f);
            break;
        case 1:  // one hard cough and clearing the throat
            AddCough(s, 0.03f, rng, who, 1.f);
            AddCough(s, 0.34f, rng, who, 0.35f);
            break;
        default:  // a fit of three with a wheezy breath after
            AddCough(s, 0.03f, rng, who, 1.f);
            AddCough(s, 0.28f, rng, who, 0.8f);
            AddCough(s, 0.5f, rng, who, 0.65f);
            AddInhale(s, 0.82f, 0.36f, rng, who, 0.2f);
            break;
    }
    // The fade comes before Normalise() so that the level is set on the signal as it will be
    // heard.
    s.FadeOut(0.05f);
    s.Normalise(0.8f);
    return s;
}

// --- Set B: wheezes ------------------------------------------------------------------------

/// One breath through narrowed airways: the air itself and a wavering whistle riding on it.
void AddWheezeBreath(Signal& s, float at, float length, Rng& rng, Speaker who, float pitch,
                     float gain) {
    AddBreath(s, at, length, rng,
              [](float u) { return Mix(synth::VowelUh(), synth::VowelU(), u); },
              Points({0.f, 0.8f, 1.f, 0.7f, 0.f}), 0.2f * gain, who.formant);
    const float r = static_cast<float>(s.rate());
    // The whistle is built in a buffer of its own, so t and u count from the start of this breath
    // wherever it lands in s. The gain is applied once, when it is mixed in.
    Signal whistle(s.rate(), length);
    synth::Phase phase;
    Biquad rasp(Biquad::Kind::BandPass, r, 1200.f, 1.5f);
    Curve env = Points({0.f, 0.6f, 1.f, 0.8f, 0.f});
    // Drawn once per breath: it bends the pitch by up to 2 percent towards the end and also shifts
    // the start of the flutter, so no two breaths waver alike.
    float drift = rng.Range(-1.f, 1.f);
    for (std::size_t i = 0; i < whistle.size(); ++i) {
        float t = static_cast<float>(i) / r;
        float u = t / length;
        // The whistle scales with the vocal tract factor, not the pitch factor: 520 Hz becomes
        // about 608 Hz for a woman, not 910. Around that it sways 3 percent each way, 4.5 times a
        // second.
        float hz = pitch * who.formant *
                   (1.f + 0.03f * std::sin(synth::kTau * 4.5f * t) + 0.02f * drift * u);
        // The frequency changes with every sample, so the phase is accumulated step by step; a
        // sine taken straight from hz * t would bend the pitch wrongly.
        float p = phase.Step(hz, r);
        // The phase counts in whole turns, so doubling it and keeping the fraction gives the
        // octave above.
        float tone = synth::Sine(p) + 0.3f * synth::Sine(std::fmod(2.f * p, 1.f));
        float flutter = 1.f + 0.3f * std::sin(synth::kTau * 7.f * t + drift);
        // Filtered noise whose level swings between 0 and 1, 28 times a second, which breaks it
        // into a rattle.
        float crackle = rasp.Process(rng.Bipolar()) * (0.5f + 0.5f * std::sin(synth::kTau * 28.f * t));
        whistle[i] = env(u) * (0.9f * tone * flutter + 0.12f * crackle);
    }
    s.Add(whistle, at, gain);
}

// Every variant alternates a lower, quieter breath with a higher, louder one. The whistle and air
// envelopes return to 0 by themselves, so there is no FadeOut here. The last breath must end
// inside the buffer: in case 0 at 1.04 + 1.1 = 2.14 s of 2.2 s.
Signal Wheeze(Rng& rng, Speaker who, int variant) {
    switch (variant) {
        case 0: {
            Signal s(kRate, 2.2f);
            AddWheezeBreath(s, 0.02f, 0.9f, rng, who, 520.f, 0.8f);
            AddWheezeBreath(s, 1.04f, 1.1f, rng, who, 680.f, 1.f);
            s.Normalise(0.6f);
            return s;
        }
        case 1: {
            Signal s(kRate, 1.85f);
            AddWheezeBreath(s, 0.02f, 0.7f, rng, who, 600.f, 0.8f);
            AddWheezeBreath(s, 0.82f, 1.f, rng, who, 820.f, 1.f);
            s.Normalise(0.6f);
            return s;
        }
        default: {
            Signal s(kRate, 2.7f);
            AddWheezeBreath(s, 0.02f, 0.55f, rng, who, 480.f, 0.8f);
            AddWheezeBreath(s, 0.62f, 0.75f, rng, who, 640.f, 1.f);
            AddWheezeBreath(s, 1.42f, 0.55f, rng, who, 500.f, 0.8f);
            AddWheezeBreath(s, 2.f, 0.68f, rng, who, 660.f, 1.f);
            s.Normalise(0.6f);
            return s;
        }
    }
}

// --- Set C: groans -------------------------------------------------------------------------

void AddGroan(Signal& s, float at, float length, Rng& rng, Speaker who, Curve f0,
              std::function<synth::Vowel(float)> vowel, float gain) {
    VoiceSpec v;
    // Callers write f0 for the male voice; the speaker's factor is applied here and nowhere else,
    // so a caller must not scale it too.
    v.f0 = [f0, who](float u) { return f0(u) * who.pitch; };
    v.amplitude = Points({0.f, 0.8f, 1.f, 0.9f, 0.7f, 0.35f, 0.f});
    v.vowel = std::move(vowel);
    v.jitter = 0.02f;
    v.shimmer = 0.08f;
    v.breath = 0.2f;
    v.roughness = 0.1f;
    v.formantScale = who.formant;
    AddVoice(s, at, length, rng, v, gain);
    // The closing breath starts at 85 percent of the groan and lasts a fixed 0.3 s, so it overlaps
    // the dying voice and outlasts it. A 1.5 s groan at 0.02 s has its voice end at 1.52 s and its
    // breath at 1.595 s; the buffer must leave room for that.
    AddBreath(s, at + length * 0.85f, 0.3f, rng, [](float) { return synth::VowelUh(); },
              Points({0.f, 1.f, 0.f}), 0.12f * gain, who.formant);
}

Signal Groan(Rng& rng, Speaker who, int variant) {
    Signal s(kRate, 1.8f);
    switch (variant) {
        case 0:  // a long "ohh-uhh"
            AddGroan(s, 0.02f, 1.5f, rng, who, Points({118.f, 132.f, 120.f, 100.f, 86.f}),
                     [](float u) {
                         // Each half of the groan stretches to a full 0 to 1 blend. Both branches
                         // give VowelUh at u = 0.5, so the vowel does not jump there.
                         return u < 0.5f ? Mix(synth::VowelO(), synth::VowelUh(), 2.f * u)
                                         : Mix(synth::VowelUh(), synth::VowelU(), 2.f * u - 1.f);
                     },
                     1.f);
            break;
        case 1:  // a pained "ahh"
            AddGroan(s, 0.02f, 1.3f, rng, who, Points({140.f, 150.f, 125.f, 95.f}),
                     [](float u) { return Mix(synth::VowelA(), synth::VowelUh(), u); }, 1.f);
            break;
        default:  // "uhh ... unh"
            AddGroan(s, 0.02f, 0.75f, rng, who, Points({115.f, 122.f, 98.f}),
                     [](float) { return synth::VowelUh(); }, 1.f);
            // The first voice stops at 0.77 s, which leaves a short pause filled by its trailing
            // breath. This groan's own breath ends at 1.76 s, just inside the 1.8 s buffer.
            AddGroan(s, 0.95f, 0.6f, rng, who, Points({108.f, 112.f, 84.f}),
                     [](float u) { return Mix(synth::VowelUh(), synth::VowelU(), u); }, 0.8f);
            break;
    }
    s.Normalise(0.7f);
    return s;
}

// --- Zombies -------------------------------------------------------------------------------

Signal Growl(Rng& rng) {
    // Length, pitch and loudness curve are all drawn from rng, so this one function gives a
    // different growl for each random sequence. The order of the draws matters: adding one changes
    // every growl made after it from the same seed.
    float length = rng.Range(0.9f, 1.4f);
    Signal s(kRate, length + 0.1f);
    VoiceSpec v;
    float base = rng.Range(62.f, 80.f);
    // With a base of 70 Hz the pitch starts at 77, peaks somewhere between 77 and 91, returns to
    // 70 and sinks to 59.5.
    v.f0 = Points({base * 1.1f, base * rng.Range(1.1f, 1.3f), base, base * 0.85f});
    v.amplitude = Points({0.f, rng.Range(0.6f, 1.f), rng.Range(0.4f, 0.8f), 1.f,
                          rng.Range(0.5f, 0.9f), 0.f});
    v.vowel = [](float u) { return Mix(synth::VowelA(), synth::VowelO(), u); };
    v.jitter = 0.06f;
    v.shimmer = 0.25f;
    v.breath = 0.35f;
    v.roughness = 0.6f;
    v.formantScale = 0.9f;
    v.openQuotient = 0.75f;
    AddVoice(s, 0.02f, length, rng, v, 1.f);
    // Wet gurgle in the throat.
    const float r = static_cast<float>(kRate);
    Biquad band(Biquad::Kind::BandPass, r, 600.f, 1.f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / r;
        // The gurgle pulses between silence and full level 11 times a second.
        float am = 0.5f + 0.5f * std::sin(synth::kTau * 11.f * t);
        s[i] += 0.15f * am * band.Process(rng.Bipolar()) * synth::Trapezoid(t, 0.1f, 0.3f, length);
    }
    // Saturation changes the level, so it has to come before the fade and the normalising.
    s.Saturate(2.5f);
    s.FadeOut(0.08f);
    s.Normalise(0.8f);
    return s;
}

Signal ZombieBekill(Rng& rng) {
    Signal s(kRate, 0.95f);
    const float r = static_cast<float>(kRate);
    for (float at : {0.f, 0.07f}) {  // the hit: two wet splats
        Signal splat(kRate, 0.2f);
        Biquad band(Biquad::Kind::BandPass, r, 1500.f, 2.f);
        for (std::size_t i = 0; i < splat.size(); ++i) {
            float t = static_cast<float>(i) / r;
            // The filter is retuned only every 16 samples, which saves work and is fine enough for
            // this sweep. Its centre falls from 1500 Hz towards 300 Hz: after 0.05 s it is at 300
            // + 1200 * 0.37, about 741 Hz.
            if (i % 16 == 0) band.Set(300.f + 1200.f * std::exp(-t / 0.05f), 2.f);
            splat[i] = band.Process(rng.Bipolar()) * synth::AttackDecay(t, 0.003f, 0.05f);
        }
        // Random noise comes out at a different level each time; bringing both splats to 1 first
        // makes the 0.8 and 0.5 below a dependable ratio.
        splat.Normalise(1.f);
        s.Add(splat, at, at == 0.f ? 0.8f : 0.5f);
    }
    AddClick(s, 0.02f, rng, 2500.f, 0.7f, 0.7f, 0.004f);  // bone
    // The voice starts at 0.1 s, while the second splat is still sounding, and ends at 0.85 s.
    VoiceSpec dying;
    dying.f0 = Points({95.f, 80.f, 62.f, 50.f});
    dying.amplitude = Points({0.f, 1.f, 0.6f, 0.3f, 0.f});
    dying.vowel = [](float u) { return Mix(synth::VowelA(), synth::VowelU(), u); };
    dying.roughness = 0.5f;
    dying.breath = 0.4f;
    dying.jitter = 0.05f;
    dying.shimmer = 0.2f;
    AddVoice(s, 0.1f, 0.75f, rng, dying, 0.6f);
    s.Saturate(1.5f);
    s.FadeOut(0.06f);
    s.Normalise(0.85f);
    return s;
}

}  // namespace

// Nothing is synthesised here: each entry holds a name such as "Cough/Male/0" and a function that
// makes the sound when called with a random source. Code that looks a sound up must build the same
// name.
void AddBodyRecipes(RecipeList& out) {
    struct Set {
        const char* name;
        // Cough, Wheeze and Groan must keep this exact signature to share the loop below.
        synth::Signal (*make)(Rng&, Speaker, int);
    };
    for (Set set : {Set{"Cough", Cough}, Set{"Wheeze", Wheeze}, Set{"Groan", Groan}}) {
        for (int v = 0; v < SoundLibrary::kSymptomVariants; ++v) {
            // The lambdas outlive this loop, so they capture copies of the function pointer and
            // the variant number.
            auto make = set.make;
            out.push_back({std::string(set.name) + "/Male/" + std::to_string(v), false,
                           [make, v](Rng& rng) { return make(rng, kMale, v); }});
            out.push_back({std::string(set.name) + "/Female/" + std::to_string(v), false,
                           [make, v](Rng& rng) { return make(rng, kFemale, v); }});
        }
        auto make = set.make;
        // The reference uses the same maker and settings as the male variant 0; only the random
        // source can make them differ.
        out.push_back({std::string(set.name) + "/Reference", false,
                       [make](Rng& rng) { return make(rng, kMale, 0); }});
    }
    // All growls share one function, so they differ only through the random source each call is
    // given.
    for (int v = 0; v < SoundLibrary::kGrowls; ++v) out.push_back({"Growl/" + std::to_string(v), false, Growl});
    out.push_back({"ZombieBekill", false, ZombieBekill});
}

}  // namespace gw::content
