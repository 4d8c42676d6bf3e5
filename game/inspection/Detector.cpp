/*
 * Turns the survivor under the player's aim into a tone and a pulsing wave while the tool is in
 * use. UseStart and UseEnd switch the wave object and the inUse flag. While the flag is set,
 * Update picks clip, strength and speed from the signal, advances a running phase and reads the
 * pulse curve at its fractional part. The amplitude goes to the wave line before the redraw.
 */
#include "game/inspection/Detector.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "game/inspection/ToolAim.h"
#include "game/inspection/WaveLine.h"
#include "game/survivors/Survivor.h"

namespace gw {

namespace {

constexpr float kScrollFactor = 0.05f;
constexpr float kIdleWobble = 0.001f;

float Fraction(float x) {
    return x - std::floor(x);
}

}  // namespace

void Detector::Visit(FieldVisitor& v) {
    Tool::Visit(v);
    GW_FIELD(v, waveObject);
    GW_FIELD(v, waveLine);
    GW_FIELD(v, readDistance);
    GW_FIELD(v, readLayers);
    GW_FIELD(v, pulseCurve);
    VisitClip(v, "noneClip", noneClip);
    VisitClip(v, "weakClip", weakClip);
    VisitClip(v, "strongClip", strongClip);
}

void Detector::UseStart() {
    Tool::UseStart();
    if (GameObject* wave = waveObject.Get()) wave->SetActive(true);
    inUse = true;
    phase = 0.f;
}

void Detector::UseEnd() {
    Tool::UseEnd();
    if (GameObject* wave = waveObject.Get()) wave->SetActive(false);
    inUse = false;
    StopSound();
}

void Detector::StopSound() {
    if (AudioSource* source = audioSource.Get(); source && source->isPlaying()) source->Stop();
}

void Detector::Update() {
    if (!inUse) {
        StopSound();
        return;
    }
    Survivor* survivor = ToolAim::AimedSurvivor(readDistance, readLayers);
    float factor = 0.f;
    float speed = kIdleSpeed;
    if (survivor) {
        // Clamped because the signal indexes the three-entry factor and speed tables.
        const int signal = std::clamp(static_cast<int>(survivor->Profile().detectorSignal), 0, 2);
        NamedClip& tone = signal == 0 ? noneClip : signal == 1 ? weakClip : strongClip;
        factor = kSignalFactor[signal];
        speed = kSignalSpeed[signal];
        if (AudioSource* source = audioSource.Get()) {
            // A new clip ends the old tone; the same clip keeps playing undisturbed.
            if (source->clip != tone.Get()) source->clip = tone.Get();
            if (!source->isPlaying()) source->Play();
        }
    } else {
        StopSound();
    }

    // Speed is in beats per second and only the fraction is read: a weak signal at 0.75 repeats
    // about every 1.33 seconds. A new signal changes the pace without restarting the beat.
    phase += speed * Time::deltaTime();
    const float pulse = pulseCurve.Evaluate(Fraction(phase));
    WaveLine* wave = waveLine.Get();
    if (survivor) {
        // With the default curve's peak of 1, a weak signal reaches 0.018.
        amplitude = factor * pulse;
        if (wave) wave->scrollSpeed = pulse * kScrollFactor;
    } else {
        amplitude = std::sin(Fraction(phase)) * kIdleWobble;
        if (wave) wave->scrollSpeed = 0.f;
    }
    if (wave) {
        wave->amplitude = amplitude;
        wave->Redraw();
    }
}

GW_REGISTER_COMPONENT(Detector);

}  // namespace gw
