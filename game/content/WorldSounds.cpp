// Sounds of the base: footsteps on four surfaces, doors, the alarm siren, the helicopter
// passing over, the outdoor wind and the trolley's engine.
#include <cmath>
#include <string>

#include "game/content/SoundLibrary.h"
#include "game/content/SoundParts.h"
#include "game/content/SoundRecipes.h"

namespace gw::content {

namespace {

using synth::Biquad;

// --- Footsteps ---------------------------------------------------------------------------

Signal StepConcrete(Rng& rng) {
    Signal s(kRate, 0.24f);
    // One factor per step shifts heel and toe together, so both sound like the same shoe: at 1.1
    // the heel click is at 2200 Hz and the toe click at 2640. The toe lands 45 to 70 ms after the
    // heel.
    float k = rng.Range(0.9f, 1.1f);
    float toe = rng.Range(0.045f, 0.07f);
    AddClick(s, 0.f, rng, 2000.f * k, 0.8f, 0.6f, 0.006f);
    AddThump(s, 0.f, 110.f * k, 70.f, 0.02f, 0.5f);
    AddNoiseBand(s, 0.004f, 0.05f, rng, 2500.f, 6000.f, Points({1.f, 0.3f, 0.f}), 0.12f);
    AddClick(s, toe, rng, 2400.f * k, 0.9f, 0.3f, 0.004f);
    AddNoiseBand(s, toe, 0.06f, rng, 1500.f, 5000.f, Points({0.8f, 0.4f, 0.f}), 0.08f);
    s.FadeOut(0.05f);
    // The random factor sits inside Normalise because normalising would cancel any level variation
    // applied earlier. Peaks fall between 0.425 and 0.5.
    s.Normalise(0.5f * rng.Range(0.85f, 1.f));
    return s;
}

// Built like the concrete step, but with ringing modes that carry the metal character, hence the
// longer buffer. The toe has its own modes, so the second contact is not a quieter copy of the
// first.
Signal StepMetal(Rng& rng) {
    Signal s(kRate, 0.4f);
    float k = rng.Range(0.92f, 1.08f);
    float toe = rng.Range(0.05f, 0.075f);
    AddClick(s, 0.f, rng, 3000.f * k, 1.f, 0.5f, 0.003f);
    AddModes(s, 0.f,
             {{380.f, 0.16f, 0.5f}, {1020.f, 0.11f, 0.35f}, {1870.f, 0.07f, 0.25f},
              {2950.f, 0.05f, 0.15f}},
             0.5f, k);
    AddThump(s, 0.f, 120.f, 80.f, 0.02f, 0.35f);
    AddClick(s, toe, rng, 3500.f * k, 1.f, 0.25f, 0.002f);
    AddModes(s, toe, {{420.f, 0.1f, 0.3f}, {1130.f, 0.08f, 0.2f}}, 0.3f, k);
    s.FadeOut(0.08f);
    s.Normalise(0.5f * rng.Range(0.85f, 1.f));
    return s;
}

// Mostly noise, with no ringing modes: a long swish for the heel, a shorter one for the toe and a
// few tiny crackles. Its peak of 0.34 to 0.4 keeps it below the other three surfaces.
Signal StepGrass(Rng& rng) {
    Signal s(kRate, 0.28f);
    float k = rng.Range(0.9f, 1.1f);
    float toe = rng.Range(0.06f, 0.09f);
    AddNoiseBand(s, 0.f, 0.17f * k, rng, 2500.f, 7000.f,
                 Points({0.f, 1.f, 0.7f, 0.4f, 0.1f, 0.f}), 0.35f);
    // Uniform stays below 1, so the cast gives 0 to 4 and the step gets 6 to 10 crackles. A draw
    // of 0.5, for example, gives 8.
    int crackles = 6 + static_cast<int>(rng.Uniform() * 5);
    for (int i = 0; i < crackles; ++i)
        AddClick(s, rng.Range(0.f, 0.15f), rng, rng.Range(4000.f, 6000.f), 2.f,
                 rng.Range(0.05f, 0.15f), 0.001f);
    AddThump(s, 0.f, 90.f, 60.f, 0.025f, 0.2f);
    AddNoiseBand(s, toe, 0.1f, rng, 2000.f, 6000.f, Points({0.f, 1.f, 0.f}), 0.2f);
    s.FadeOut(0.04f);
    s.Normalise(0.4f * rng.Range(0.85f, 1.f));
    return s;
}

// Follows the metal step's plan with lower modes, starting at 180 Hz instead of 380, which makes a
// dull knock instead of a ring.
Signal StepWood(Rng& rng) {
    Signal s(kRate, 0.3f);
    float k = rng.Range(0.9f, 1.1f);
    float toe = rng.Range(0.05f, 0.075f);
    AddClick(s, 0.f, rng, 1200.f * k, 1.2f, 0.5f, 0.004f);
    AddModes(s, 0.f,
             {{180.f, 0.06f, 0.6f}, {420.f, 0.045f, 0.4f}, {950.f, 0.025f, 0.25f},
              {1900.f, 0.012f, 0.1f}},
             0.6f, k);
    AddThump(s, 0.f, 100.f, 70.f, 0.02f, 0.3f);
    AddClick(s, toe, rng, 1600.f * k, 1.2f, 0.25f, 0.003f);
    AddModes(s, toe, {{200.f, 0.04f, 0.3f}, {470.f, 0.03f, 0.2f}}, 0.3f, k);
    s.FadeOut(0.05f);
    s.Normalise(0.5f * rng.Range(0.85f, 1.f));
    return s;
}

// --- Doors -------------------------------------------------------------------------------

/// A hinge creak: irregular stick-slip impulses ringing the door's resonances.
void AddCreak(Signal& s, float at, float length, Rng& rng, const Curve& rate, float gain) {
    const float r = static_cast<float>(s.rate());
    Signal part(s.rate(), length);
    float t = 0;
    while (t < length) {
        std::size_t i = part.IndexAt(t);
        // IndexAt may land on the end for a time just short of `length`, so the index is checked
        // before writing.
        if (i >= part.size()) break;
        part[i] += 1.f + 0.3f * rng.Bipolar();
        // The floor of 10 keeps the interval finite even if the curve touches zero. Each interval
        // then varies by up to a quarter either way: at 50 impulses a second it is 15 to 25 ms,
        // which keeps the creak from sounding like a steady tone.
        float hz = std::max(10.f, rate(t / length));
        t += (1.f / hz) * (1.f + 0.25f * rng.Bipolar());
    }
    // An impulse holds all frequencies equally, so these narrow bands alone decide the creak's
    // pitch. They keep state between samples and must be fed in order.
    Biquad a(Biquad::Kind::BandPass, r, 650.f, 12.f), b(Biquad::Kind::BandPass, r, 1450.f, 14.f),
        c(Biquad::Kind::BandPass, r, 2300.f, 10.f);
    Curve env = Points({0.f, 1.f, 0.8f, 0.9f, 0.4f, 0.f});
    for (std::size_t i = 0; i < part.size(); ++i) {
        float x = part[i];
        part[i] = (a.Process(x) + 0.7f * b.Process(x) + 0.4f * c.Process(x)) *
                  env(static_cast<float>(i) / part.size());
    }
    // Narrow filters pass little of an impulse's energy. Bringing the peak to 1 first makes `gain`
    // the creak's real peak in the mix, whatever the filters left.
    part.Normalise(1.f);
    s.Add(part, at, gain);
}

// Two latch clicks come first, then the creak from 0.12 to 0.85 s, which finishes before the
// closing fade begins at 0.9 s. The creak speeds up towards the middle of the swing and slows
// again.
Signal DoorOpen(Rng& rng) {
    Signal s(kRate, 1.f);
    AddClick(s, 0.f, rng, 2200.f, 1.2f, 0.7f, 0.003f);
    AddModes(s, 0.f, {{1500.f, 0.03f, 0.3f}, {3100.f, 0.02f, 0.2f}}, 0.5f);
    AddClick(s, 0.06f, rng, 1900.f, 1.2f, 0.5f, 0.003f);
    AddCreak(s, 0.12f, 0.73f, rng, Points({35.f, 70.f, 95.f, 60.f, 40.f}), 0.55f);
    AddNoiseBand(s, 0.15f, 0.5f, rng, 150.f, 900.f, Points({0.f, 1.f, 0.f}), 0.08f);
    s.FadeOut(0.1f);
    s.Normalise(0.6f);
    return s;
}

Signal DoorClose(Rng& rng) {
    Signal s(kRate, 0.8f);
    // Everything from the impact on is placed relative to this, so moving the slam moves thump,
    // noise, ring and latch click together. The air noise before it starts at 0 and runs 20 ms
    // past the slam, so its length needs changing too.
    const float slam = 0.28f;
    AddNoiseBand(s, 0.f, 0.3f, rng, 200.f, 1200.f, Points({0.f, 0.6f, 1.f, 0.f}), 0.15f);
    AddThump(s, slam, 75.f, 50.f, 0.09f, 0.9f);
    AddNoiseBand(s, slam, 0.15f, rng, 100.f, 900.f, Points({1.f, 0.3f, 0.1f, 0.f}), 0.5f);
    AddClick(s, slam, rng, 800.f, 0.8f, 0.6f, 0.006f);
    AddModes(s, slam, {{640.f, 0.08f, 0.3f}, {2100.f, 0.04f, 0.2f}, {3300.f, 0.03f, 0.15f}}, 0.5f);
    AddClick(s, slam + 0.03f, rng, 2600.f, 1.3f, 0.5f, 0.003f);
    s.FadeOut(0.15f);
    s.Normalise(0.8f);
    return s;
}

// Both directions share the motor and differ only in how the door arrives: closing ends in a heavy
// thud with a ring, opening in a lighter bump.
Signal SlidingDoor(Rng& rng, bool closing) {
    Signal s(kRate, 1.15f);
    // Slightly before the motor layers end at 1.0 s, so the impact covers their stop.
    const float end = 0.98f;
    AddClick(s, 0.f, rng, 1800.f, 1.f, 0.3f, 0.003f);
    AddTone(s, 0.05f, 0.95f, Constant(98.f), 0.18f, 0.08f, 0.15f, {0.6f, 0.35f, 0.2f});
    AddTone(s, 0.05f, 0.95f, Points({500.f, 720.f, 700.f}), 0.04f, 0.1f, 0.15f);
    AddNoiseBand(s, 0.05f, 0.95f, rng, 60.f, 400.f, Points({0.f, 1.f, 1.f, 1.f, 0.8f, 0.f}),
                 0.35f);
    if (closing) {
        AddThump(s, end, 70.f, 45.f, 0.08f, 0.9f);
        AddNoiseBand(s, end, 0.12f, rng, 80.f, 700.f, Points({1.f, 0.2f, 0.f}), 0.5f);
        AddModes(s, end, {{540.f, 0.07f, 0.3f}, {1700.f, 0.04f, 0.2f}}, 0.4f);
    } else {
        AddThump(s, end, 90.f, 60.f, 0.05f, 0.6f);
        AddClick(s, end, rng, 700.f, 1.f, 0.4f, 0.006f);
    }
    s.FadeOut(0.08f);
    s.Normalise(0.65f);
    return s;
}

// --- Alarm, helicopter, ambience, trolley -----------------------------------------------

Signal Alarm(Rng&) {
    // A motor siren winding up and down, with the chop of its rotor.
    const float period = 1.6f;
    Signal s(kRate, period);
    // The pitch runs from 520 Hz up to 1100 Hz in mid-period and back to 520, so the sweep itself
    // joins at the loop point. LoopingPitch is still needed to close the phase, because equal
    // pitch at both ends does not ensure whole cycles.
    Curve wail = [](float u) { return 520.f + 580.f * (0.5f - 0.5f * std::cos(synth::kTau * u)); };
    AddTone(s, 0.f, period, LoopingPitch(wail, period, kRate), 1.f, 0.f, 0.f,
            {0.5f, 0.33f, 0.25f, 0.12f, 0.08f});
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;  // 16 chops fit the period exactly
        // The chop only lowers the level, between 0.88 and 1.
        s[i] *= 1.f - 0.12f * (0.5f + 0.5f * std::sin(synth::kTau * 10.f * t));
    }
    s.Normalise(0.8f);
    return s;
}

Signal Helicopter(Rng& rng) {
    const int rate = kLowRate;
    const float r = static_cast<float>(rate);
    const float length = 7.f, centre = 3.4f;
    Signal s(rate, length);
    // Loudness and brightness both follow this closeness: 1 overhead at 3.4 s, one half 1.5 s to
    // either side and about 0.16 at the start.
    auto nearness = [&](float t) { return 1.f / (1.f + std::pow((t - centre) / 1.5f, 2.f)); };
    // Pitch runs about 3.5 percent high on approach and the same amount low after passing, so the
    // 1650 Hz whine slides from about 1708 to 1592 Hz.
    auto doppler = [&](float t) { return 1.f - 0.035f * std::tanh((t - centre) / 1.f); };

    // Blade slaps: a dull thump and a burst of air per passing blade.
    synth::Phase blades;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / r;
        float before = blades.value();
        blades.Step(17.f * doppler(t), r);
        // The phase only drops when it wraps, so a value below the previous one marks a passing
        // blade. At about 17 a second the slaps start some 59 ms apart, and since each lasts 80 ms
        // they overlap.
        if (blades.value() >= before) continue;
        float a = nearness(t);
        Signal slap(rate, 0.08f);
        // A new filter for each slap starts without leftover ringing, with a cutoff that opens to
        // 3000 Hz overhead.
        Biquad lp(Biquad::Kind::LowPass, r, 400.f + 2600.f * a);
        for (std::size_t j = 0; j < slap.size(); ++j) {
            float tj = static_cast<float>(j) / r;
            slap[j] = lp.Process(rng.Bipolar()) * synth::AttackDecay(tj, 0.002f, 0.018f);
        }
        AddThump(slap, 0.f, 65.f, 50.f, 0.03f, 0.6f);
        s.Add(slap, t, a * (0.8f + 0.2f * rng.Uniform()));
    }
    // Tail rotor buzz, turbine whine and the wash of air, which throbs with the blades.
    synth::Phase tail, turbine, throb;
    synth::Noise noise(rng);
    Biquad tailLp(Biquad::Kind::LowPass, r, 600.f), washLp(Biquad::Kind::LowPass, r, 800.f);
    // This is a second pass on purpose: the slaps take their random draws first and the noise
    // takes its own afterwards. Merging the loops would interleave the draws and change the whole
    // sound.
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / r;
        float a = nearness(t), d = doppler(t);
        if (i % 32 == 0) {
            tailLp.Set(300.f + 900.f * a);
            washLp.Set(400.f + 2600.f * a);
        }
        float buzz = tailLp.Process(synth::Saw(tail.Step(88.f * d, r), 88.f * d, r));
        float whine = synth::Sine(turbine.Step(1650.f * d, r));
        // `throb` starts at the same phase as `blades` and takes the same steps, so each burst of
        // wash falls on a slap. The beat is 1 at the wrap and about 0.02 half a turn later. Change
        // the 17 Hz in both loops together.
        float beat = std::exp(-8.f * throb.Step(17.f * d, r));
        float wash = washLp.Process(noise.Pink()) * (0.25f + 0.75f * beat);
        // The whine uses nearness squared, so it fades sooner with distance: where the buzz is at
        // half level, the whine is at a quarter.
        s[i] += 0.12f * a * buzz + 0.025f * a * a * whine + 0.2f * a * wash;
    }
    s.FadeIn(0.5f);
    s.FadeOut(0.5f);
    s.Normalise(0.7f);
    return s;
}

// One short caw on a fixed vowel, with the pitch rising and then falling. Raising the formants by
// 1.9 suggests a throat much smaller than a human one.
void AddCrow(Signal& s, float at, Rng& rng, float gain) {
    VoiceSpec caw;
    caw.f0 = Points({520.f, 600.f, 480.f});
    caw.amplitude = Points({0.f, 1.f, 0.9f, 0.6f, 0.f});
    caw.vowel = [](float) { return synth::VowelA(); };
    caw.breath = 0.45f;
    caw.roughness = 0.5f;
    caw.jitter = 0.04f;
    caw.formantScale = 1.9f;
    AddVoice(s, at, 0.28f, rng, caw, gain);
}

Signal OutdoorAmbience(Rng& rng) {
    const int rate = kLowRate;
    const float r = static_cast<float>(rate);
    const float loop = 10.f, fade = 1.f;
    Signal s(rate, loop + fade);
    // The three sines make 1, 3 and 7 whole turns in the loop, so the gust at 10.5 s equals the
    // gust at 0.5 s and the crossfade blends matching wind. Their amplitudes add up to 0.5 around
    // a centre of 0.5, which keeps the result within 0 to 1. A new term must respect both.
    auto gust = [&](float t) {
        float u = synth::kTau * t / loop;
        return 0.5f + 0.25f * std::sin(u + 0.3f) + 0.15f * std::sin(3.f * u + 1.1f) +
               0.1f * std::sin(7.f * u + 2.f);
    };
    synth::Noise noise(rng);
    Biquad band(Biquad::Kind::BandPass, r, 400.f, 0.8f), whistle(Biquad::Kind::BandPass, r, 900.f, 8.f);
    Biquad rumble(Biquad::Kind::LowPass, r, 120.f), dull(Biquad::Kind::LowPass, r, 1500.f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / r;
        float g = gust(t);
        if (i % 32 == 0) {
            band.Set(350.f + 250.f * g, 0.8f);
            whistle.Set(900.f + 300.f * g, 8.f);
        }
        float pink = noise.Pink();
        // Both filters shape the same pink sample. The steady band never falls below 0.35 of its
        // level, while the whistle grows with the square of the gust and so stands out only in
        // strong wind.
        float wind = (0.35f + 0.65f * g) * band.Process(pink) * 1.5f +
                     0.2f * g * g * whistle.Process(pink) * 3.f;
        s[i] = dull.Process(wind) + 0.4f * rumble.Process(noise.Brown());
    }
    // Crows somewhere beyond the wall.
    AddCrow(s, 2.3f, rng, 0.12f);
    // All three crows call between 1 s and 10 s. One placed in the first or last second would be
    // caught in the crossfade and heard partly faded.
    AddCrow(s, 2.65f, rng, 0.1f);
    AddCrow(s, 7.1f, rng, 0.08f);
    // Cuts the 11 s signal to the 10 s loop. Normalising comes after, so the peak is measured on
    // the blended result.
    s.MakeSeamless(fade);
    s.Normalise(0.35f);
    return s;
}

Signal TrolleyEngine(Rng& rng) {
    // An electric cart motor: hum and gear whine (whole cycles in the loop) over rumble and
    // the rattle of the frame.
    const float loop = 1.f, fade = 0.2f;
    Signal s(kRate, loop);
    AddTone(s, 0.f, loop, LoopingPitch(Constant(118.f), loop, kRate), 0.35f, 0.f, 0.f,
            {0.7f, 0.45f, 0.3f, 0.2f, 0.1f});
    AddTone(s, 0.f, loop, LoopingPitch(Constant(760.f), loop, kRate), 0.05f, 0.f, 0.f);
    // Noise has no cycle to close, so it is made 0.2 s too long and crossfaded down to the loop's
    // 1 s. The tones above join by whole cycles and need no such blend.
    Signal rough(kRate, loop + fade);
    synth::Noise noise(rng);
    const float r = static_cast<float>(kRate);
    Biquad lp(Biquad::Kind::LowPass, r, 250.f), rattle(Biquad::Kind::BandPass, r, 2000.f, 1.f);
    for (std::size_t i = 0; i < rough.size(); ++i) {
        float t = static_cast<float>(i) / r;
        // Nine turns fit the one-second loop, so the rattle's rhythm is in step on both sides of
        // the crossfade. Squaring it below narrows the peaks: a middle value of 0.5 becomes 0.25.
        float am = 0.5f + 0.5f * std::sin(synth::kTau * 9.f * t);
        rough[i] = 0.5f * lp.Process(noise.Brown()) + 0.12f * am * am * rattle.Process(noise.White());
    }
    rough.MakeSeamless(fade);
    s.Add(rough, 0.f);
    s.Saturate(1.2f);
    s.Normalise(0.5f);
    return s;
}

}  // namespace

void AddWorldRecipes(RecipeList& out) {
    struct Surface {
        const char* name;
        synth::Signal (*make)(Rng&);
    };
    for (Surface surface : {Surface{"Concrete", StepConcrete}, Surface{"Metal", StepMetal},
                            Surface{"Grass", StepGrass}, Surface{"Wood", StepWood}}) {
        // The variants of a surface share one function and differ only through the generator they
        // are given. Names are made as Footstep/Concrete/0, counting up to kFootstepVariants - 1.
        for (int v = 0; v < SoundLibrary::kFootstepVariants; ++v)
            out.push_back({std::string("Footstep/") + surface.name + "/" + std::to_string(v), false,
                           surface.make});
    }
    out.push_back({"DoorOpen", false, DoorOpen});
    out.push_back({"DoorClose", false, DoorClose});
    // The lambda fixes the direction, because a recipe's function takes only the generator.
    out.push_back({"SlidingDoorOpen", false, [](Rng& rng) { return SlidingDoor(rng, false); }});
    out.push_back({"SlidingDoorClose", false, [](Rng& rng) { return SlidingDoor(rng, true); }});
    out.push_back({"Alarm", true, Alarm});
    out.push_back({"Helicopter", false, Helicopter});
    out.push_back({"OutdoorAmbience", true, OutdoorAmbience});
    out.push_back({"TrolleyEngine", true, TrolleyEngine});
}

}  // namespace gw::content
