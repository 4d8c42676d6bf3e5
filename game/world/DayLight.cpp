/*
 * Blends the sun, the environment and the lamps between two moods. SetEvening sets target_, Update
 * moves evening_ towards it frame by frame, and Apply writes the mixed values out. Awake must
 * record the lamps' own values before its first Apply, because Apply overwrites them.
 */
#include "game/world/DayLight.h"

#include "engine/core/Time.h"

namespace gw {

GW_REGISTER_COMPONENT(DayLight);

void LightMood::Visit(FieldVisitor& v) {
    GW_FIELD(v, sunAngles);
    GW_FIELD(v, sunColour);
    GW_FIELD(v, sunIntensity);
    GW_FIELD(v, ambient);
    GW_FIELD(v, fog);
    GW_FIELD(v, skyHorizon);
    GW_FIELD(v, skyZenith);
    GW_FIELD(v, lampColour);
    GW_FIELD(v, lampFactor);
}

void DayLight::Visit(FieldVisitor& v) {
    GW_FIELD(v, sun);
    GW_FIELD(v, environment);
    GW_FIELD(v, lamps);
    GW_FIELD(v, day);
    GW_FIELD(v, evening);
    GW_FIELD(v, blendTime);
}

void DayLight::Awake() {
    for (const Ref<Light>& lamp : lamps) {
        const Light* l = lamp.Get();
        // A missing lamp still gets an entry, so that index i means the same lamp in all three
        // lists.
        lampColours_.push_back(l ? l->color : Color::White());
        lampIntensities_.push_back(l ? l->intensity : 0.f);
    }
    Apply();
}

void DayLight::SetEvening(bool on, bool instantly) {
    target_ = on ? 1.f : 0.f;
    if (instantly) {
        evening_ = target_;
        Apply();
    }
}

void DayLight::Update() {
    if (evening_ == target_) return;
    // With blendTime 12, a frame of 0.03 seconds moves evening_ by 0.0025. A blendTime of zero or
    // less finishes in one frame.
    const float step = blendTime > 0.f ? Time::deltaTime() / blendTime : 1.f;
    // The clamp lands exactly on target_, which the equality test above relies on to stop the
    // work.
    evening_ = target_ > evening_ ? std::min(target_, evening_ + step)
                                  : std::max(target_, evening_ - step);
    Apply();
}

// Evening_ at 0.25 gives t = 0.0625 * 2.5, about 0.156; 0 and 1 stay as they are.
void DayLight::Apply() {
    // Smoothstep: the light settles into each end rather than stopping short.
    const float t = evening_ * evening_ * (3.f - 2.f * evening_);
    auto mix = [t](const Color& a, const Color& b) {
        return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.f};
    };
    if (Light* s = sun.Get()) {
        const Quaternion a = math::Euler(day.sunAngles), b = math::Euler(evening.sunAngles);
        s->transform()->SetRotation(glm::slerp(a, b, t));
        s->color = mix(day.sunColour, evening.sunColour);
        s->intensity = day.sunIntensity + (evening.sunIntensity - day.sunIntensity) * t;
    }
    if (SceneEnvironment* env = environment.Get()) {
        EnvironmentSettings& e = env->settings;
        e.ambientColor = mix(day.ambient, evening.ambient);
        e.fogColor = mix(day.fog, evening.fog);
        e.skyHorizonColor = mix(day.skyHorizon, evening.skyHorizon);
        e.skyZenithColor = mix(day.skyZenith, evening.skyZenith);
    }
    const Color lampTint = mix(day.lampColour, evening.lampColour);
    const float factor = day.lampFactor + (evening.lampFactor - day.lampFactor) * t;
    for (std::size_t i = 0; i < lamps.size() && i < lampColours_.size(); ++i)
        if (Light* l = lamps[i].Get()) {
            const Color& own = lampColours_[i];
            // Starts from the recorded colour, not the current one, so repeated calls do not
            // multiply the tint again and again.
            l->color = {own.r * lampTint.r, own.g * lampTint.g, own.b * lampTint.b, 1.f};
            l->intensity = lampIntensities_[i] * factor;
        }
}

}  // namespace gw
