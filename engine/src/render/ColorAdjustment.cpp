/*
 * Grades a colour on the CPU and holds the same settings for the renderer's final pass. Apply
 * works in a fixed order: exposure, contrast, filter, saturation, then a clamp to 0..1.
 */
#include "engine/render/ColorAdjustment.h"

#include "engine/render/Renderer.h"

namespace gw {

GW_REGISTER_COMPONENT(ColorAdjustment);

void ColorAdjustment::Awake() {
    Renderer::Get().Register(this);
}

void ColorAdjustment::SetSaturation(float value) {
    saturation_ = std::clamp(value, -100.f, 100.f);
}
void ColorAdjustment::SetContrast(float value) {
    contrast_ = std::clamp(value, -100.f, 100.f);
}

Color ColorAdjustment::Apply(const Color& in, float keepColour) const {
    Vector3 c(in.r, in.g, in.b);
    c *= std::exp2(postExposure);
    // Contrast pivots on mid grey: at 100, 0.6 becomes 0.7 and 0.5 stays.
    c = (c - 0.5f) * (contrast_ / 100.f + 1.f) + 0.5f;
    c *= Vector3(colorFilter.r, colorFilter.g, colorFilter.b);
    float luma = glm::dot(c, Vector3(0.2126729f, 0.7151522f, 0.0721750f));
    const float share = 1.f - math::Clamp01(keepColour);
    // Saturation -100 gives factor 0, plain grey, but keepColour 1 brings the factor back to 1.
    c = Vector3(luma) + (saturation_ * share / 100.f + 1.f) * (c - Vector3(luma));
    c = glm::clamp(c, Vector3(0), Vector3(1));
    return {c.x, c.y, c.z, in.a};
}

void ColorAdjustment::Visit(FieldVisitor& v) {
    if (v.Loading()) {
        float s = saturation_, k = contrast_;
        ::gw::Visit(v, "saturation", s);
        ::gw::Visit(v, "contrast", k);
        // Loaded values pass through the setters, so out-of-range data is clamped.
        SetSaturation(s);
        SetContrast(k);
    } else {
        ::gw::Visit(v, "saturation", saturation_);
        ::gw::Visit(v, "contrast", contrast_);
    }
    GW_FIELD(v, postExposure);
    GW_FIELD(v, colorFilter);
}

}  // namespace gw
