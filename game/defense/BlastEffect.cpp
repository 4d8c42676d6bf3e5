#include "game/defense/BlastEffect.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Light.h"

namespace gw {

void BlastEffect::Visit(FieldVisitor& v) {
    GW_FIELD(v, size);
    GW_FIELD(v, swellTime);
    GW_FIELD(v, fadeTime);
    GW_FIELD(v, sparkTime);
    GW_FIELD(v, fireball);
    GW_FIELD(v, shell);
    GW_FIELD(v, sparks);
    GW_FIELD(v, smoke);
    GW_FIELD(v, flash);
}

Vector3 BlastEffect::Direction(int i, int count, float lowest) {
    // A spiral of even steps in height and the golden angle round.
    const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(std::max(1, count));
    const float y = 1.f - t * (1.f - lowest);
    const float ring = std::sqrt(std::max(0.f, 1.f - y * y));
    const float a = static_cast<float>(i) * 2.39996f;
    return {std::cos(a) * ring, y, std::sin(a) * ring};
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
    const float rise = size * 0.2f;
    if (Transform* f = fireball.Get()) {
        // The core burns down in the first half of the fade, so the flame outlives it.
        const float burn = math::Clamp01(fade * 2.f);
        f->SetLocalScale(Vector3(size * 0.45f * swell * (1.f - burn) + 0.001f));
        f->SetLocalPosition(Vector3(0, rise, 0));
    }
    if (Transform* s = shell.Get()) {
        // The puffs fly out fast, then slow, each shrinking to nothing by the fade's end.
        s->SetLocalPosition(Vector3(0, rise, 0));
        const float out = 1.f - (1.f - math::Clamp01(age_ / (swellTime + fadeTime))) *
                                    (1.f - math::Clamp01(age_ / (swellTime + fadeTime)));
        const int n = s->childCount();
        for (int i = 0; i < n; ++i) {
            Transform* puff = s->GetChild(i);
            const Vector3 dir = Direction(i, n, -0.3f);
            const float wave = 0.8f + 0.4f * static_cast<float>((i * 7) % 5) / 4.f;
            puff->SetLocalPosition(dir * (size * (0.24f + 0.36f * out * wave)));
            puff->SetLocalRotation(math::LookRotation(dir));
            puff->SetLocalScale(Vector3(size * 0.26f * swell * (1.f - fade) * wave + 0.001f));
        }
    }
    if (Transform* k = sparks.Get()) {
        k->SetLocalPosition(Vector3(0, rise, 0));
        const float t = std::min(age_, sparkTime);
        const float left = 1.f - math::Clamp01(age_ / sparkTime);
        const int n = k->childCount();
        for (int i = 0; i < n; ++i) {
            Transform* spark = k->GetChild(i);
            const Vector3 dir = Direction(i, n, 0.1f);
            const float speed = size * (1.f + 0.35f * static_cast<float>(i % 3));
            const Vector3 velocity = dir * speed + Vector3(0, -9.8f * t, 0);
            spark->SetLocalPosition(dir * (speed * t) + Vector3(0, -4.9f * t * t, 0));
            if (glm::length(velocity) > 1e-3f)
                spark->SetLocalRotation(math::LookRotation(glm::normalize(velocity)));
            spark->SetLocalScale(Vector3(size * 0.12f * left + 0.001f));
        }
    }
    if (Transform* s = smoke.Get()) {
        // Smoke gathers once the core has burnt down, a little to one side so the drone sees
        // the fire, rises and is gone within three seconds: the crowd stays in sight.
        const float gather = math::Clamp01((age_ - swellTime - fadeTime * 0.3f) / fadeTime);
        s->SetLocalScale(Vector3(
            size * (0.1f + 0.5f * gather) * (1.f - math::Clamp01((age_ - 1.8f) / 1.2f)) + 0.001f));
        s->SetLocalPosition(Vector3(size * 0.12f, size * 0.3f + age_ * 2.f, 0));
    }
    if (Light* l = flash.Get())
        l->intensity = (flashIntensity_ < 0.f ? l->intensity : flashIntensity_) * (1.f - fade);
}

GW_REGISTER_COMPONENT(BlastEffect);

}  // namespace gw
