#pragma once
// The signal detector: aimed at a survivor it plays the tone of the survivor's signal (none,
// weak, strong) and draws a wave whose strength pulses with it; aimed at nothing it is
// silent and the wave lies almost flat.
#include <cstdint>

#include "game/inspection/AnimationCurve.h"
#include "game/inspection/NamedClip.h"
#include "game/inspection/Tool.h"

namespace gw {

class WaveLine;

class Detector final : public Tool {
    GW_COMPONENT(Detector)
public:
    // Scene settings.
    Ref<GameObject> waveObject;
    Ref<WaveLine> waveLine;
    float readDistance = 3.f;
    std::uint32_t readLayers = 0xFFFFFFFFu;
    /// Over one beat (0..1): a sharp rise and a slow fall.
    AnimationCurve pulseCurve{{{0.f, 0.3f}, {0.1f, 1.f}, {0.3f, 0.4f}, {1.f, 0.3f}}, true};
    NamedClip noneClip{"DetectorNone"};
    NamedClip weakClip{"DetectorWeak"};
    NamedClip strongClip{"DetectorStrong"};

    bool inUse = false;
    float phase = 0.f;
    float amplitude = 0.f;

    /// Wave strength and phase speed by signal (None, Weak, Strong).
    static constexpr float kSignalFactor[3] = {0.005f, 0.018f, 0.025f};
    static constexpr float kSignalSpeed[3] = {0.5f, 0.75f, 1.f};
    static constexpr float kIdleSpeed = 0.5f;

    void Visit(FieldVisitor& v) override;
    void Update() override;

    void UseStart() override;
    void UseEnd() override;

private:
    void StopSound();
};

}  // namespace gw
