#pragma once
// The fireball of an explosion: a near-white core that swells at once and burns down, puffs
// of flame thrown outwards round it that shrink as they go (the gaps between them show the
// core), sparks flying out and falling, and smoke rising; its light flares and dies. Lives
// until its owner destroys it.
#include "engine/core/GameObject.h"

namespace gw {

class Light;

class BlastEffect final : public Component {
    GW_COMPONENT(BlastEffect)
public:
    float size = 6.f;
    float swellTime = 0.15f;
    float fadeTime = 1.2f;
    /// How long the sparks fly, seconds.
    float sparkTime = 0.9f;
    Ref<Transform> fireball;
    /// The flame's puffs: its children, laid out round the core by the effect.
    Ref<Transform> shell;
    /// The sparks: its children, thrown out by the effect.
    Ref<Transform> sparks;
    Ref<Transform> smoke;
    Ref<Light> flash;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void Update() override;

    float age() const { return age_; }
    /// The way out from the centre of the shell's or the sparks' `i`-th of `count` children
    /// (spread evenly over the upper part of a sphere).
    static Vector3 Direction(int i, int count, float lowest);

private:
    float age_ = 0.f;
    float flashIntensity_ = -1.f;
};

}  // namespace gw
