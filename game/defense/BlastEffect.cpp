#include "game/defense/BlastEffect.h"

#include "engine/core/Time.h"
#include "engine/render/Light.h"

namespace gw {

void BlastEffect::Visit(FieldVisitor& v) {
    GW_FIELD(v, size);
    GW_FIELD(v, swellTime);
    GW_FIELD(v, fadeTime);
    GW_FIELD(v, fireball);
    GW_FIELD(v, smoke);
    GW_FIELD(v, flash);
}

void BlastEffect::OnEnable() {
    age_ = 0.f;
    if (Light* l = flash.Get()) {
        if (flashIntensity_ < 0.f) flashIntensity_ = l->intensity;
        l->intensity = flashIntensity_;
    }
    Update();
}

void BlastEffect::Update() {
    age_ += Time::deltaTime();
    const float swell = math::Clamp01(age_ / swellTime);
    const float fade = math::Clamp01((age_ - swellTime) / fadeTime);
    if (Transform* f = fireball.Get()) {
        f->SetLocalScale(Vector3(size * swell * (1.f - fade) + 0.001f));
        f->SetLocalPosition(Vector3(0, size * 0.2f * (1.f - fade), 0));
    }
    if (Transform* s = smoke.Get()) {
        // A puff that rises and is gone within three seconds: the crowd stays in sight.
        const float grow = math::Clamp01(age_ / (swellTime + fadeTime));
        s->SetLocalScale(Vector3(
            size * (0.25f + 0.4f * grow) * (1.f - math::Clamp01((age_ - 1.8f) / 1.2f)) + 0.001f));
        s->SetLocalPosition(Vector3(0, size * 0.3f + age_ * 2.f, 0));
    }
    if (Light* l = flash.Get())
        l->intensity = (flashIntensity_ < 0.f ? l->intensity : flashIntensity_) * (1.f - fade);
}

GW_REGISTER_COMPONENT(BlastEffect);

}  // namespace gw
