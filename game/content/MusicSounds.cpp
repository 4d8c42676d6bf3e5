// Battle music: four bars of driving drums, a distorted bass ostinato and minor stabs at
// 140 beats a minute, looping seamlessly (every tail that runs over the end continues at
// the start).
#include <array>
#include <cmath>

#include "game/content/SoundParts.h"
#include "game/content/SoundRecipes.h"

namespace gw::content {

namespace {

using synth::Biquad;

// One beat lasts about 0.429 s, a sixteenth 0.107 s and the whole loop of 16 beats about 6.857 s.
// All positions below derive from this, so the tempo can be changed here, but the fixed note
// lengths do not follow it.
constexpr float kBeat = 60.f / 140.f;
constexpr float kStep = kBeat / 4.f;  // a sixteenth
constexpr int kBars = 4;

void Kick(Signal& s, float at, Rng& rng) {
    // Each hit is made in a buffer of its own and then mixed in with wrapping on (the last
    // argument), so a tail that passes the end of the target goes on at its start.
    Signal hit(kRate, 0.5f);
    AddThump(hit, 0.f, 120.f, 45.f, 0.12f, 1.f);
    AddClick(hit, 0.f, rng, 3000.f, 1.f, 0.15f, 0.002f);
    s.Add(hit, at, 0.9f, true);
}

void Snare(Signal& s, float at, Rng& rng, float gain) {
    Signal hit(kRate, 0.25f);
    AddNoiseBand(hit, 0.f, 0.18f, rng, 200.f, 8000.f, [](float u) { return std::exp(-u * 6.f); },
                 0.6f);
    AddThump(hit, 0.f, 220.f, 180.f, 0.05f, 0.4f);
    s.Add(hit, at, gain, true);
}

void Hat(Signal& s, float at, Rng& rng, float length, float gain) {
    Signal hit(kRate, length);
    AddNoiseBand(hit, 0.f, length, rng, 7000.f, 10500.f, [](float u) { return std::exp(-u * 5.f); },
                 1.f);
    s.Add(hit, at, gain, true);
}

void Tom(Signal& s, float at, float hz) {
    Signal hit(kRate, 0.4f);
    // The pitch falls from 1.3 times hz to hz: a 160 Hz tom starts at 208 Hz.
    AddThump(hit, 0.f, hz * 1.3f, hz, 0.1f, 1.f);
    s.Add(hit, at, 0.5f, true);
}

Signal BassNote(float hz) {
    const float r = static_cast<float>(kRate);
    // Shorter than the 0.214 s between eighths, so one bass note ends before the next begins.
    const float length = 0.19f;
    Signal note(kRate, length);
    synth::Phase a, b;
    Biquad lp(Biquad::Kind::LowPass, r, 1200.f, 1.2f);
    for (std::size_t i = 0; i < note.size(); ++i) {
        float t = static_cast<float>(i) / r;
        // The filter closes from 1200 towards 300 Hz, which gives the note its pluck; retuning
        // every 16 samples saves work.
        if (i % 16 == 0) lp.Set(300.f + 900.f * std::exp(-t / 0.05f), 1.2f);
        // The second saw is half a percent sharp and half as loud, so the two slowly drift against
        // each other and thicken the tone.
        float v = synth::Saw(a.Step(hz, r), hz, r) + 0.5f * synth::Saw(b.Step(hz * 1.005f, r), hz, r);
        note[i] = lp.Process(v) * synth::Trapezoid(t, 0.004f, 0.04f, length);
    }
    note.Saturate(2.f);
    return note;
}

Signal Stab(const std::array<float, 3>& chord) {
    const float r = static_cast<float>(kRate);
    const float length = 0.4f;
    Signal stab(kRate, length);
    for (float hz : chord) {
        // Each chord note is played by two saws 0.35 percent below and above it: 220 Hz becomes
        // about 219.2 and 220.8 Hz. The six raw saws add up first and share one filter pass
        // afterwards.
        for (float detune : {0.9965f, 1.0035f}) {
            synth::Phase p;
            float f = hz * detune;
            for (std::size_t i = 0; i < stab.size(); ++i)
                stab[i] += synth::Saw(p.Step(f, r), f, r);
        }
    }
    Biquad lp(Biquad::Kind::LowPass, r, 1800.f);
    for (std::size_t i = 0; i < stab.size(); ++i) {
        float t = static_cast<float>(i) / r;
        stab[i] = lp.Process(stab[i]) * synth::AttackDecay(t, 0.01f, 0.15f);
    }
    // Six summed saws have no fixed peak, so the level is set here to give the caller's gain the
    // same meaning for every chord.
    stab.Normalise(1.f);
    return stab;
}

void Lead(Signal& s, float at, float hz) {
    // Two sixteenths is also the spacing of the notes in the line, so each one ends as the next
    // begins.
    Signal note(kRate, 2.f * kStep);
    AddTone(note, 0.f, 2.f * kStep, Constant(hz), 1.f, 0.005f, 0.05f, {0.f, 0.3f, 0.f, 0.15f});
    s.Add(note, at, 0.14f, true);
}

Signal BattleZombie(Rng& rng) {
    const float bar = 4.f * kBeat;
    // Exactly four bars long, with no room for tails: they wrap round, which is what keeps the
    // loop seamless.
    Signal s(kRate, kBars * bar);
    // D minor, then B flat, C and the A major that pulls back to D.
    const float roots[kBars] = {73.42f, 58.27f, 65.41f, 55.f};
    const std::array<std::array<float, 3>, kBars> chords = {{{146.83f, 174.61f, 220.f},
                                                             {116.54f, 146.83f, 174.61f},
                                                             {130.81f, 164.81f, 196.f},
                                                             {110.f, 138.59f, 164.81f}}};
    // One factor per eighth note of the bar: 1 plays the root, 2 the octave above it, here on the
    // fourth and seventh eighths.
    const float bassOctave[8] = {1, 1, 1, 2, 1, 1, 2, 1};
    // The drum pattern is the same every bar (its tails run into the next bar, which the
    // wrap inside one bar reproduces).
    Signal drums(kRate, bar);
    // Positions count in sixteenths from 0 to 15. The snares at 4 and 12 fall on the second and
    // fourth beats, and the last hat of the bar rings longer than the others.
    for (int step : {0, 6, 8, 11}) Kick(drums, step * kStep, rng);
    Snare(drums, 4 * kStep, rng, 0.7f);
    Snare(drums, 12 * kStep, rng, 0.7f);
    for (int e = 0; e < 8; ++e) Hat(drums, e * 2 * kStep, rng, e == 7 ? 0.15f : 0.04f, 0.18f);
    for (int b = 0; b < kBars; ++b) {
        float t0 = b * bar;
        s.Add(drums, t0, 1.f, true);
        // Both notes are made once per bar and mixed in repeatedly, which saves synthesising eight
        // of them.
        Signal root = BassNote(roots[b]), octave = BassNote(2.f * roots[b]);
        for (int e = 0; e < 8; ++e)
            s.Add(bassOctave[e] > 1 ? octave : root, t0 + e * 2 * kStep, 0.45f, true);
        Signal stab = Stab(chords[b]);
        s.Add(stab, t0, 0.3f, true);
        s.Add(stab, t0 + 10 * kStep, 0.3f, true);
    }
    // A creeping line over bars two and four.
    const float line2[4] = {440.f, 466.16f, 440.f, 392.f};
    const float line4[4] = {440.f, 466.16f, 523.25f, 554.37f};
    for (int i = 0; i < 4; ++i) {
        // Eighth notes at steps 8, 10, 12 and 14, so the line fills the second half of its bar.
        Lead(s, bar + (8 + 2 * i) * kStep, line2[i]);
        Lead(s, 3 * bar + (8 + 2 * i) * kStep, line4[i]);
    }
    // Tom fill into the top of the loop.
    const float fill[4] = {160.f, 140.f, 120.f, 100.f};
    // The last four sixteenths of bar four, falling in pitch. Each tom lasts 0.4 s, so their tails
    // run over the end and sound under the first beat.
    for (int i = 0; i < 4; ++i) Tom(s, 3 * bar + (12 + i) * kStep, fill[i]);
    // There is no FadeOut here: fading the end would leave a dip each time the loop comes round.
    s.Saturate(1.3f);
    s.Normalise(0.8f);
    return s;
}

}  // namespace

void AddMusicRecipes(RecipeList& out) { out.push_back({"BattleZombie", true, BattleZombie}); }

}  // namespace gw::content
