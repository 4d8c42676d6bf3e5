// The inspection tools: the multitool's reading cue, the rapid test kit taking a sample, and
// the detector's pulsing tone, slow for no signal, faster for a weak and fastest for a
// strong one.
#include "game/content/SoundParts.h"
#include "game/content/SoundRecipes.h"

namespace gw::content {

namespace {

Signal MultitoolCue(Rng& rng) {
    Signal s(kRate, 0.45f);
    AddTone(s, 0.f, 0.12f, Ramp(1200.f, 2400.f), 0.5f, 0.005f, 0.02f, {0.2f});
    AddNoiseBand(s, 0.f, 0.12f, rng, 3000.f, 8000.f, Points({0.f, 1.f, 0.f}), 0.03f);
    AddTone(s, 0.16f, 0.05f, Constant(2400.f), 0.5f, 0.003f, 0.01f, {0.1f});
    AddTone(s, 0.26f, 0.05f, Constant(2400.f), 0.5f, 0.003f, 0.01f, {0.1f});
    s.Normalise(0.5f);
    return s;
}

Signal TestKitSample(Rng& rng) {
    Signal s(kRate, 0.6f);
    // The lancet's spring, the sample drawn in, a drop into the tube, the kit's beep.
    AddClick(s, 0.f, rng, 3800.f, 1.3f, 0.8f, 0.002f);
    AddModes(s, 0.f, {{2600.f, 0.015f, 0.3f}}, 0.5f);
    AddNoiseBand(s, 0.03f, 0.25f, rng, 3000.f, 9000.f, Points({0.f, 1.f, 0.6f, 0.f}), 0.12f);
    AddTone(s, 0.3f, 0.06f, Ramp(500.f, 1100.f), 0.3f, 0.005f, 0.03f);
    AddTone(s, 0.42f, 0.08f, Constant(1760.f), 0.35f, 0.003f, 0.03f, {0.1f});
    s.Normalise(0.55f);
    return s;
}

struct DetectorPulse {
    int pulses;  // in the two-second loop
    float hz;
    float length;
    float staticLevel;
};

Signal Detector(Rng& rng, DetectorPulse p) {
    const float loop = 2.f, fade = 0.25f;
    Signal s(kRate, loop);
    const float spacing = loop / p.pulses;
    for (int i = 0; i < p.pulses; ++i) {
        Signal pulse(kRate, p.length);
        AddTone(pulse, 0.f, p.length, Constant(p.hz), 1.f, 0.003f, 0.6f * p.length, {0.3f, 0.1f});
        s.Add(pulse, i * spacing, 0.6f, true);
    }
    // The receiver's hiss under the pulses.
    Signal hiss(kRate, loop + fade);
    AddNoiseBand(hiss, 0.f, loop + fade, rng, 1000.f, 6000.f, Constant(1.f), p.staticLevel);
    hiss.MakeSeamless(fade);
    s.Add(hiss, 0.f);
    s.Normalise(0.5f);
    return s;
}

}  // namespace

void AddToolRecipes(RecipeList& out) {
    out.push_back({"MultitoolCue", false, MultitoolCue});
    out.push_back({"TestKitSample", false, TestKitSample});
    out.push_back({"DetectorNone", true,
                   [](Rng& rng) { return Detector(rng, {2, 720.f, 0.06f, 0.02f}); }});
    out.push_back({"DetectorWeak", true,
                   [](Rng& rng) { return Detector(rng, {5, 900.f, 0.06f, 0.03f}); }});
    out.push_back({"DetectorStrong", true,
                   [](Rng& rng) { return Detector(rng, {12, 1150.f, 0.045f, 0.045f}); }});
}

}  // namespace gw::content
