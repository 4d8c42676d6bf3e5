#pragma once
// The rapid test kit: one charge tells whether the survivor aimed at is infected. A test
// fills the sample tube (2.5 s), brings the kit back, lights the result on the kit (clean
// or infected colour), puts it down and takes it up again; it always runs to its end and
// blocks tool switches meanwhile. Aimed at nothing, a press does nothing and costs nothing.
#include <cstdint>

#include "game/inspection/NamedClip.h"
#include "game/inspection/Tool.h"

namespace gw {

class MeshRenderer;

class RapidTestKit final : public Tool {
    GW_COMPONENT(RapidTestKit)
public:
    static constexpr float kFillTime = 2.5f;
    /// After the tube is full: back to the held pose (and the result lights)...
    static constexpr float kShowAt = 0.3f;
    /// ...put down...
    static constexpr float kPutDownAt = 1.5f;
    /// ...and taken up again, ready for the next test.
    static constexpr float kDoneAt = 2.0f;
    /// The kit's material that glows with the result.
    static constexpr int kGlowMaterial = 2;

    // Scene settings.
    Ref<Transform> sampleTube;
    Ref<MeshRenderer> kitRenderer;
    float readDistance = 3.f;
    std::uint32_t readLayers = 0xFFFFFFFFu;
    Vector3 tubeRestScale{1.f, 1.f, 0.1f};
    Color cleanColour{0.1f, 1.f, 0.2f, 1.f};
    Color infectedColour{1.f, 0.1f, 0.1f, 1.f};
    NamedClip sampleClip{"TestKitSample"};

    bool inProgress = false;
    int charges = 1;

    void Visit(FieldVisitor& v) override;

    int Charges() const { return charges; }
    /// Stores the charges and shows them on the checkpoint HUD.
    void SetCharges(int value);

    bool CanUse() override;
    void UseStart() override;
    /// Nothing: letting go of the button does not cancel a test.
    void UseEnd() override;
    void Equip() override;

    /// The result glow is on.
    bool IsGlowing() const;

private:
    void SetGlow(bool on, const Color& colour = Color::Black());
    void ResetTube();
};

}  // namespace gw
