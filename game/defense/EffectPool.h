#pragma once
// The pool of projectiles, impact effects and strike markers that the weapons and the
// support actions share. Pooled objects are reused, never destroyed; an entry destroyed
// from outside (an impact parented to a zombie that died) is skipped when next taken.
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Ray.h"
#include "game/core/SceneSingleton.h"
#include "game/inspection/SupportStrikes.h"

namespace gw {

class LineStrikeMarker;
class Projectile;
class StrikeMarker;
struct RaycastHit;

class EffectPool final : public SupportStrikes, public SceneSingleton<EffectPool> {
    GW_COMPONENT(EffectPool)
public:
    /// How long an impact effect stays.
    static constexpr float kImpactLife = 5.f;
    static constexpr int kSurfaceCount = 6;
    /// The flesh impact's size as blood on the ground.
    static constexpr float kBloodScale = 5.f;

    /// One impact prefab per surface index (metal, wood, other, dirt, rock, flesh).
    std::vector<std::string> impactTemplates;

    void Visit(FieldVisitor& v) override;

    /// An idle projectile of `bulletType` (activated), or a new one made from `bulletPre`.
    Projectile* GetProjectile(int bulletType, const std::string& bulletPre);
    /// Deactivates it and keeps it for its own type.
    void ReturnProjectile(Projectile* bullet);
    /// An idle impact effect of the surface that still exists, or a new one.
    GameObject* GetImpact(int surface);
    void ReturnImpact(int surface, GameObject* impact);
    /// The impact of a hit: on the hit surface, facing out of it, back to the pool in 5 s.
    void SpawnImpact(const RaycastHit& hitInfo, const Ray& ray, bool isBullet);
    /// Blood on the ground where a zombie fell, back to the pool in 5 s.
    void SpawnBlood(const Vector3& ground);
    /// An idle strike marker (activated), or a new one made from `markerPre`.
    StrikeMarker* GetStrikeMarker(const std::string& markerPre);
    // The support orders' side.
    void DropShellMarker(const std::string& markerTemplate, const Vector3& point) override;
    Transform* ReadyProjectile(int type, const std::string& projectileTemplate) override;
    void LaunchProjectile(Transform* projectile, float power) override;
    void ReturnStrikeMarker(StrikeMarker* marker);
    LineStrikeMarker* GetLineStrikeMarker(const std::string& markerPre);
    void ReturnLineStrikeMarker(LineStrikeMarker* marker);

    /// Idle projectiles of a type (tests, bench).
    int IdleProjectiles(int type) const;
    int IdleImpacts(int surface) const;

private:
    void PlaceImpact(int surface, const Vector3& at, const Quaternion& facing, float scale,
                     Transform* stickTo);
    template <class T>
    static T* TakeIdle(std::vector<Ref<T>>& list);
    template <class T>
    T* Make(const std::string& path);

    std::map<int, std::vector<Ref<Projectile>>> projectiles_;
    std::map<int, std::vector<Ref<GameObject>>> impacts_;
    std::vector<Ref<StrikeMarker>> strikeMarkers_;
    std::vector<Ref<LineStrikeMarker>> lineMarkers_;
};

}  // namespace gw
