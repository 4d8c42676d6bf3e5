#pragma once
// Building blocks the game's sounds share: clicks, thumps, ringing modes, noise bands, tones
// and a voice (glottal source through formants) for coughs, groans and growls.
#include <functional>
#include <initializer_list>

#include "game/content/Synth.h"

namespace gw::content {

using synth::Rng;
using synth::Signal;
using synth::Vowel;

/// A function of normalised time u in [0, 1] over a part's length.
using Curve = std::function<float(float)>;
Curve Constant(float v);
/// Straight line from `a` to `b`.
Curve Ramp(float a, float b);
/// Through the given values at evenly spaced points, linear in between.
Curve Points(std::initializer_list<float> values);

/// A short noise burst through a band-pass at `hz`: the snap of a switch, the heel of a shoe.
void AddClick(Signal& s, float at, Rng& rng, float hz, float q, float gain, float tau);
/// A low sine whose pitch falls from `hz` to `endHz`: impacts, kicks, thuds.
void AddThump(Signal& s, float at, float hz, float endHz, float tau, float gain);

struct Mode {
    float hz;
    float tau;
    float gain;
};
/// Decaying partials of a struck object (metal, wood).
void AddModes(Signal& s, float at, std::initializer_list<Mode> modes, float gain,
              float pitchScale = 1.f);
/// Noise between `lowHz` and `highHz` for `length` seconds, shaped by `envelope` (over u).
void AddNoiseBand(Signal& s, float at, float length, Rng& rng, float lowHz, float highHz,
                  const Curve& envelope, float gain);
/// A plain tone with a few harmonics (levels relative to the fundamental) and a smooth
/// attack and release; the pitch follows `hz` (over u).
void AddTone(Signal& s, float at, float length, const Curve& hz, float gain, float attack,
             float release, std::initializer_list<float> harmonics = {});

struct VoiceSpec {
    Curve f0 = Constant(120.f);      // fundamental, Hz
    Curve amplitude = Constant(1.f);  // 0..1
    std::function<Vowel(float)> vowel = [](float) { return synth::VowelUh(); };
    float jitter = 0.01f;        // random change of each period's length
    float shimmer = 0.05f;       // random change of each period's level
    float breath = 0.1f;         // aspiration noise in the source
    float roughness = 0.f;       // alternate weak periods (a rough, growling voice)
    float formantScale = 1.f;    // > 1: a shorter vocal tract (women, children)
    float openQuotient = 0.6f;
};
/// A voice for `length` seconds.
void AddVoice(Signal& s, float at, float length, Rng& rng, const VoiceSpec& voice, float gain);
/// Breath or a whispered vowel: noise through the formants.
void AddBreath(Signal& s, float at, float length, Rng& rng,
               const std::function<Vowel(float)>& vowel, const Curve& envelope, float gain,
               float formantScale = 1.f);

/// Scales a frequency curve so that a whole number of cycles fits into `length`, which a
/// tone must do to loop without a click.
Curve LoopingPitch(const Curve& hz, float length, int rate);

}  // namespace gw::content
