#pragma once
// Post effect on the screen picture: the first enabled one in the current scenes applies to
// every screen camera that allows post-processing.
#include "engine/core/GameObject.h"

namespace gw {

class ColorAdjustment final : public Component {
    GW_COMPONENT(ColorAdjustment)
public:
    /// -100 (grey) .. 100 (doubled colour), 0 unchanged. Values outside are clamped.
    float saturation() const { return saturation_; }
    void SetSaturation(float value);
    /// -100 .. 100, 0 unchanged.
    float contrast() const { return contrast_; }
    void SetContrast(float value);
    /// Exposure in stops (multiplies by 2^value).
    float postExposure = 0.f;
    /// Multiplied into the picture.
    Color colorFilter = Color::White();

    /// The colour a pixel takes (linear 0..1 values), the same maths the screen pass uses.
    /// `keepColour` is the drawn material's "_KeepColour": the share of the saturation change
    /// the pixel is spared.
    Color Apply(const Color& c, float keepColour = 0.f) const;

    void Awake() override;
    void Visit(FieldVisitor& v) override;

private:
    float saturation_ = 0.f;
    float contrast_ = 0.f;
};

}  // namespace gw
