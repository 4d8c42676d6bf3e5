#pragma once
// The fireball of an explosion: it swells to its size at once, then sinks and shrinks while
// its smoke rises; its light flares and dies. Lives until its owner destroys it.
#include "engine/core/GameObject.h"

namespace gw {

class Light;

class BlastEffect final : public Component {
    GW_COMPONENT(BlastEffect)
public:
    float size = 6.f;
    float swellTime = 0.15f;
    float fadeTime = 1.2f;
    Ref<Transform> fireball;
    Ref<Transform> smoke;
    Ref<Light> flash;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void Update() override;

    float age() const { return age_; }

private:
    float age_ = 0.f;
    float flashIntensity_ = -1.f;
};

}  // namespace gw
