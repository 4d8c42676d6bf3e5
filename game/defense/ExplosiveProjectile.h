#pragma once
// Projectiles with a blast: the explosive shell kills the zombies around its hit; the lure
// first draws the zombies near it to its point and blows up after its fuse; the line strike
// calls a row of shells down along the way it came.
#include <string>

#include "game/defense/Projectile.h"

namespace gw {

class ExplosiveProjectile : public Projectile {
    GW_COMPONENT(ExplosiveProjectile)
public:
    static constexpr float kEffectLife = 6.f;
    static constexpr float kBlastSoundDistance = 500.f;

    // Scene settings.
    std::string explosionEffect;
    Ref<GameObject> trailEffect;
    float blastRadius = 5.f;
    int maxTargets = 10;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnHit(const RaycastHit& hitInfo, const Ray& ray) override;

protected:
    /// The effect, the sound and the kills of a blast at `point`; returns after 6 s.
    void Blast(const Vector3& point, int targets);
};

class LureProjectile final : public ExplosiveProjectile {
    GW_COMPONENT(LureProjectile)
public:
    float fuseTime = 5.f;
    float lureRadius = 8.f;
    std::string lureTemplate;
    static constexpr int kLureTargets = 10;

    void Visit(FieldVisitor& v) override;
    void OnHit(const RaycastHit& hitInfo, const Ray& ray) override;

private:
    Ref<GameObject> lureInstance_;
};

class LineStrikeProjectile final : public Projectile {
    GW_COMPONENT(LineStrikeProjectile)
public:
    static constexpr float kStrikeSpacing = 3.f;
    static constexpr float kStrikeInterval = 0.2f;
    static constexpr float kLinger = 5.f;

    /// The LineStrikeMarker prefab.
    std::string strikeTemplate;
    std::string markerEffect;
    int strikeCount = 15;
    Ref<GameObject> trailEffect;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnHit(const RaycastHit& hitInfo, const Ray& ray) override;

private:
    Routine StrikeLine(Vector3 start, Vector3 dir);
    Ref<GameObject> marker_;
};

}  // namespace gw
