// The defense weapons: gun shots, the launcher, the rotary gun winding up, spinning, firing
// and running down, reloading, and explosions.
#include <cmath>

#include "game/content/SoundParts.h"
#include "game/content/SoundRecipes.h"

namespace gw::content {

namespace {

using synth::Biquad;

// Builds an envelope that starts at 1 and falls exponentially with u. It never quite reaches zero:
// at u = 1, Decay(6) is about 0.0025 and Decay(4) about 0.018, so the lower the rate, the more a
// tail relies on a later FadeOut.
Curve Decay(float rate) {
    return [rate](float u) { return std::exp(-u * rate); };
}

// The bang at 0 s and the weapon's mechanical click at 0.06 s are separate layers in one buffer.
// The echo is the longest layer, ending at 0.57 s of the 0.6.
Signal GunFire(Rng& rng) {
    Signal s(kRate, 0.6f);
    AddNoiseBand(s, 0.f, 0.012f, rng, 800.f, 9000.f, Points({1.f, 0.4f, 0.f}), 1.f);
    AddNoiseBand(s, 0.002f, 0.15f, rng, 150.f, 2500.f, Decay(6.f), 0.7f);
    AddThump(s, 0.f, 140.f, 60.f, 0.03f, 0.8f);
    AddClick(s, 0.06f, rng, 3500.f, 1.f, 0.25f, 0.003f);
    AddModes(s, 0.06f, {{2200.f, 0.02f, 0.2f}}, 0.5f);
    AddNoiseBand(s, 0.02f, 0.55f, rng, 100.f, 1500.f, Decay(4.f), 0.15f);  // the echo off the walls
    // Saturation depends on level, so it has to see the raw mix. Normalising first would change
    // how hard the layers are driven, and normalising last fixes the final peak whatever the
    // saturation and fade did.
    s.Saturate(2.f);
    s.FadeOut(0.1f);
    s.Normalise(0.95f);
    return s;
}

Signal LauncherFire(Rng& rng) {
    Signal s(kRate, 0.9f);
    AddClick(s, 0.f, rng, 2000.f, 1.f, 0.3f, 0.003f);
    AddThump(s, 0.01f, 90.f, 45.f, 0.09f, 1.f);
    AddNoiseBand(s, 0.01f, 0.3f, rng, 60.f, 1200.f, Points({1.f, 0.5f, 0.1f, 0.f}), 0.6f);
    AddNoiseBand(s, 0.03f, 0.6f, rng, 800.f, 4000.f, Points({0.f, 1.f, 0.5f, 0.2f, 0.f}), 0.25f);
    s.Saturate(1.5f);
    s.FadeOut(0.1f);
    s.Normalise(0.9f);
    return s;
}

/// The barrels' rattle: ticks at a rate that follows `rate` (over u).
void AddRattle(Signal& s, float at, float length, Rng& rng, const Curve& rate, float gain,
               bool wrap = false) {
    // Each tick is drawn in its own 15 ms signal, so `wrap` can carry one that crosses the end
    // back to the start. The step is one over the current rate, about 42 ms at 24 ticks a second.
    // Holding the rate at 1 or more keeps the division valid and t moving forward.
    float t = 0;
    while (t < length) {
        Signal tick(s.rate(), 0.015f);
        AddClick(tick, 0.f, rng, rng.Range(2500.f, 3500.f), 1.2f, 1.f, 0.002f);
        s.Add(tick, at + t, gain * rng.Range(0.8f, 1.f), wrap);
        t += 1.f / std::max(1.f, rate(t / length));
    }
}

// Shared by the four rotary sounds, so that spin-up, loop, firing and run-down meet at the same
// pitch. Change it here, not in one recipe.
constexpr float kSpinHz = 900.f;    // motor whine at full spin
constexpr float kRattleHz = 24.f;  // barrel ticks at full spin

Signal RotaryFire(Rng& rng) {
    const float loop = 0.4f;  // 25 shots a second
    Signal s(kRate, loop);
    // Ten shots in 0.4 s start 0.04 s apart, but each signal lasts 0.08 s, so neighbours overlap.
    // The last starts at 0.36 s and its second half wraps to the beginning. There is no fade in
    // this recipe, since it would be heard as a dip on each pass.
    for (int i = 0; i < 10; ++i) {
        Signal shot(kRate, 0.08f);
        AddNoiseBand(shot, 0.f, 0.03f, rng, 100.f, 8000.f, Decay(8.f), 1.f);
        AddThump(shot, 0.f, 130.f, 70.f, 0.012f, 0.8f);
        s.Add(shot, i * loop / 10.f, rng.Range(0.85f, 1.f), true);
    }
    AddTone(s, 0.f, loop, LoopingPitch(Constant(kSpinHz), loop, kRate), 0.05f, 0.f, 0.f);
    s.Saturate(2.5f);
    s.Normalise(0.9f);
    return s;
}

// The whine climbs quickly at first: halfway through it is already near 631 Hz of the final 900.
// Tone level, overtones, rattle gain and peak match RotarySpinLoop, so change them in both places.
Signal RotarySpinUp(Rng& rng) {
    const float length = 1.f;
    Signal s(kRate, length);
    // Whole cycles, so the whine ends on the phase the spin loop starts with.
    Curve whine = [](float u) { return 200.f + (kSpinHz - 200.f) * std::pow(u, 0.7f); };
    AddTone(s, 0.f, length, LoopingPitch(whine, length, kRate), 0.3f, 0.05f, 0.f, {0.5f, 0.25f});
    AddRattle(s, 0.f, length, rng, [](float u) { return 4.f + (kRattleHz - 4.f) * u; }, 0.15f);
    s.Normalise(0.6f);
    return s;
}

Signal RotarySpinLoop(Rng& rng) {
    const float loop = 0.5f;
    Signal s(kRate, loop);
    AddTone(s, 0.f, loop, LoopingPitch(Constant(kSpinHz), loop, kRate), 0.3f, 0.f, 0.f,
            {0.5f, 0.25f});
    // Wrapping lets a tick close to the end ring on into the start instead of being cut at the
    // seam.
    AddRattle(s, 0.f, loop, rng, Constant(kRattleHz), 0.15f, true);
    s.Normalise(0.6f);
    return s;
}

Signal RotaryStop(Rng& rng) {
    const float length = 1.3f;
    Signal s(kRate, length);
    // Starts at exactly kSpinHz with no attack, so it can follow the spin loop directly, and has
    // dropped to about 159 Hz by 1.1 s, where the closing thump and click land.
    AddTone(s, 0.f, 1.1f, [](float u) { return 120.f + (kSpinHz - 120.f) * std::exp(-3.f * u); },
            0.3f, 0.f, 0.4f, {0.5f, 0.25f});
    AddRattle(s, 0.f, 1.05f, rng, [](float u) { return kRattleHz * (1.f - u) + 2.f; }, 0.15f);
    AddThump(s, 1.1f, 120.f, 80.f, 0.03f, 0.4f);
    AddClick(s, 1.1f, rng, 2000.f, 1.f, 0.3f, 0.004f);
    s.Normalise(0.6f);
    return s;
}

Signal Reload(Rng& rng) {
    Signal s(kRate, 1.4f);
    // Magazine out, new magazine in, the charging handle back and forward.
    AddClick(s, 0.f, rng, 3000.f, 1.f, 0.6f, 0.003f);
    AddModes(s, 0.f, {{1800.f, 0.03f, 0.3f}}, 0.5f);
    AddNoiseBand(s, 0.05f, 0.15f, rng, 1500.f, 6000.f, Points({0.f, 1.f, 0.f}), 0.15f);
    AddClick(s, 0.55f, rng, 2200.f, 0.9f, 0.9f, 0.004f);
    AddThump(s, 0.55f, 200.f, 120.f, 0.02f, 0.5f);
    AddModes(s, 0.55f, {{1100.f, 0.05f, 0.3f}, {2600.f, 0.03f, 0.2f}}, 0.5f);
    AddClick(s, 0.95f, rng, 3200.f, 1.f, 0.6f, 0.003f);
    AddNoiseBand(s, 0.95f, 0.08f, rng, 2000.f, 7000.f, Points({0.f, 1.f, 0.f}), 0.15f);
    AddClick(s, 1.08f, rng, 2600.f, 1.f, 0.9f, 0.003f);
    AddModes(s, 1.08f, {{1400.f, 0.06f, 0.35f}, {3000.f, 0.04f, 0.25f}}, 0.5f);
    s.FadeOut(0.1f);
    s.Normalise(0.7f);
    return s;
}

Signal Explosion(Rng& rng) {
    const float length = 2.5f;
    const float r = static_cast<float>(kRate);
    Signal s(kRate, length);
    AddNoiseBand(s, 0.f, 0.02f, rng, 200.f, 10000.f, Points({1.f, 0.f}), 1.f);
    AddThump(s, 0.f, 60.f, 28.f, 0.35f, 1.f);
    // The blast itself: noise whose brightness dies away fast, then a long rumble.
    synth::Noise noise(rng);
    Biquad body(Biquad::Kind::LowPass, r, 4000.f), rumble(Biquad::Kind::LowPass, r, 100.f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / r;
        // Brightness falls from 4000 Hz at the start to about 1566 Hz after 0.25 s and 220 Hz
        // after 1 s. Recomputing the filter every 32 samples saves work, and steps that small
        // follow the curve closely.
        if (i % 32 == 0) body.Set(150.f + 3850.f * std::exp(-t / 0.25f));
        float blast = body.Process(0.6f * noise.White() + 0.4f * noise.Brown());
        // Blast and rumble read the same Noise object, so its brown state advances twice per
        // sample. Adding or removing a draw here also changes the debris below, which uses the
        // same generator.
        s[i] += 0.9f * blast * synth::AttackDecay(t, 0.005f, 0.45f) +
                0.5f * rumble.Process(noise.Brown()) * synth::ExpDecay(t, 0.9f) * 3.f;
    }
    for (int i = 0; i < 30; ++i) {  // debris coming down
        // Later debris is quieter: the gain is about 0.23 at 0.1 s and 0.06 at 1.5 s.
        float t = rng.Range(0.1f, 1.5f);
        AddClick(s, t, rng, rng.Range(1500.f, 5000.f), 1.5f, 0.25f * std::exp(-t), 0.003f);
    }
    s.Saturate(2.f);
    s.FadeOut(0.3f);
    s.Normalise(0.98f);
    return s;
}

}  // namespace

// The flag is true for the two sounds whose ends are built to run into their starts. Set it only
// for a recipe that wraps its tails and uses whole cycles.
void AddWeaponRecipes(RecipeList& out) {
    out.push_back({"GunFire", false, GunFire});
    out.push_back({"LauncherFire", false, LauncherFire});
    out.push_back({"RotaryFire", true, RotaryFire});
    out.push_back({"RotarySpinUp", false, RotarySpinUp});
    out.push_back({"RotarySpinLoop", true, RotarySpinLoop});
    out.push_back({"RotaryStop", false, RotaryStop});
    out.push_back({"Reload", false, Reload});
    out.push_back({"Explosion", false, Explosion});
}

}  // namespace gw::content
