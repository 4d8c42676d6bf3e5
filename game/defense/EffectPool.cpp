/*
 * Reuses projectiles, impacts and strike markers instead of making new ones each time. A Get
 * method takes the idle object that was returned first and switches it on, or makes one from a
 * template when none is left; the matching Return method switches it off and files it at the end
 * of its list. Impacts placed by PlaceImpact come back by a timer, while projectiles and markers
 * wait for a caller to return them.
 */
#include "game/defense/EffectPool.h"

#include "engine/core/DelayTimer.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/core/GameUtils.h"
#include "game/defense/LineStrikeMarker.h"
#include "game/defense/Projectile.h"
#include "game/defense/StrikeMarker.h"

namespace gw {

void EffectPool::Visit(FieldVisitor& v) {
    GW_FIELD(v, impactTemplates);
}

template <class T>
T* EffectPool::TakeIdle(std::vector<Ref<T>>& list) {
    // An idle object can be destroyed while it waits, and its Ref then gives null. Such entries
    // are dropped until a live one turns up or the list is empty.
    while (!list.empty()) {
        Ref<T> r = list.front();
        list.erase(list.begin());
        if (T* item = r.Get()) {
            item->gameObject()->SetActive(true);
            return item;
        }
    }
    return nullptr;
}

template <class T>
T* EffectPool::Make(const std::string& path) {
    if (path.empty()) return nullptr;
    // Kept under the pool: a busy night adds no root objects to the scene.
    GameObject* go = Instantiate(path, transform());
    T* item = go ? go->GetComponent<T>() : nullptr;
    if (!item) {
        LogError("EffectPool: " + path + " makes no " + T::kTypeName);
        // An object without the wanted component is of no use to the caller and would otherwise
        // stay behind under the pool.
        if (go) Destroy(go);
    }
    return item;
}

Projectile* EffectPool::GetProjectile(int bulletType, const std::string& bulletPre) {
    // An emptied list is kept (not dropped): its room is reused by the next return.
    auto it = projectiles_.find(bulletType);
    if (it != projectiles_.end())
        if (Projectile* p = TakeIdle(it->second)) return p;
    Projectile* made = Make<Projectile>(bulletPre);
    // ReturnProjectile files by this field, so it must match the key searched above: one made for
    // type 2 goes back to list 2 and is found there again.
    if (made) made->projectileType = bulletType;
    return made;
}

void EffectPool::ReturnProjectile(Projectile* bullet) {
    if (!bullet || bullet->IsDestroyed()) return;
    // TakeIdle only switches the object back on, so the flight state has to be cleared here,
    // before the projectile is filed.
    bullet->flying = false;
    bullet->gameObject()->SetActive(false);
    projectiles_[bullet->projectileType].emplace_back(bullet);
}

GameObject* EffectPool::GetImpact(int surface) {
    // Tested before impacts_ is indexed, so a surface without a template gets neither an impact
    // nor an empty list.
    if (surface < 0 || surface >= static_cast<int>(impactTemplates.size())) return nullptr;
    auto& list = impacts_[surface];
    while (!list.empty()) {
        Ref<GameObject> r = list.front();
        list.erase(list.begin());
        if (GameObject* go = r.Get(); go && !go->IsDestroyed()) {
            go->SetActive(true);
            return go;
        }
    }
    const std::string& path = impactTemplates[static_cast<std::size_t>(surface)];
    return path.empty() ? nullptr : Instantiate(path, transform());
}

void EffectPool::ReturnImpact(int surface, GameObject* impact) {
    if (!impact || impact->IsDestroyed()) return;
    // Taken back under the pool first: an idle impact left on the object it was stuck to would be
    // destroyed along with it.
    impact->transform()->SetParent(transform(), true);
    impact->SetActive(false);
    impacts_[surface].emplace_back(impact);
}

void EffectPool::SpawnImpact(const RaycastHit& hitInfo, const Ray& ray, bool) {
    Collider* collider = hitInfo.collider;
    // A hit without a collider or a material name uses surface 3.
    const int surface = collider && !collider->material().empty()
                            ? GameUtils::SurfaceIndex(collider->material())
                            : 3;
    // Moved back 0.01 along the ray so that it does not lie exactly in the surface: a shot
    // straight down onto height 0 puts the impact at height 0.01.
    PlaceImpact(surface, hitInfo.point - ray.direction * 0.01f, math::LookRotation(hitInfo.normal),
                1.f, collider && collider->gameObject() ? collider->transform() : nullptr);
}

// Blood sticks to nothing, so it stays under the pool where it was placed, raised by 0.02 to keep
// it clear of the ground.
void EffectPool::SpawnBlood(const Vector3& ground) {
    // A pool wide enough to read from the drone, lying flat.
    PlaceImpact(GameUtils::SurfaceIndex("Flesh"), ground + Vector3(0, 0.02f, 0),
                math::LookRotation(Vector3(0, 1, 0), Vector3(0, 0, 1)), kBloodScale, nullptr);
}

void EffectPool::PlaceImpact(int surface, const Vector3& at, const Quaternion& facing, float scale,
                             Transform* stickTo) {
    GameObject* impact = GetImpact(surface);
    if (!impact) return;
    Transform* t = impact->transform();
    t->SetParent(transform(), true);
    t->SetPositionAndRotation(at, facing);
    // Set on each use because impacts are shared: one last enlarged for blood must return to scale
    // 1 for a bullet.
    t->SetLocalScale(Vector3(scale));
    // Attached last, so the position and scale above are set while the impact is still under the
    // pool.
    if (stickTo) t->SetParent(stickTo, true);
    // The impact may go with what it sticks to; the handle then finds nothing to return.
    Ref<GameObject> handle(impact);
    // The pool is held by a handle as well, so a callback that finds it gone does nothing.
    Ref<EffectPool> self(this);
    DelayTimer::Register(
        kImpactLife,
        [self, handle, surface] {
            EffectPool* pool = self.Get();
            GameObject* go = handle.Get();
            if (pool && go && !go->IsDestroyed()) pool->ReturnImpact(surface, go);
        },
        {}, false, false, this);
}

StrikeMarker* EffectPool::GetStrikeMarker(const std::string& markerPre) {
    // All strike markers share one idle list, so the template counts only when that list has none
    // left.
    if (StrikeMarker* m = TakeIdle(strikeMarkers_)) return m;
    return Make<StrikeMarker>(markerPre);
}

void EffectPool::ReturnStrikeMarker(StrikeMarker* marker) {
    if (!marker || marker->IsDestroyed()) return;
    marker->gameObject()->SetActive(false);
    strikeMarkers_.emplace_back(marker);
}

LineStrikeMarker* EffectPool::GetLineStrikeMarker(const std::string& markerPre) {
    if (LineStrikeMarker* m = TakeIdle(lineMarkers_)) return m;
    return Make<LineStrikeMarker>(markerPre);
}

void EffectPool::ReturnLineStrikeMarker(LineStrikeMarker* marker) {
    // A null or destroyed marker is ignored, so the list takes in live ones only.
    if (!marker || marker->IsDestroyed()) return;
    marker->gameObject()->SetActive(false);
    lineMarkers_.emplace_back(marker);
}

int EffectPool::IdleProjectiles(int type) const {
    // Uses find, since indexing the map would add an empty list for a type that was only asked
    // about. The count can include objects destroyed while idle, which leave the list only when
    // TakeIdle meets them.
    auto it = projectiles_.find(type);
    return it == projectiles_.end() ? 0 : static_cast<int>(it->second.size());
}

int EffectPool::IdleImpacts(int surface) const {
    auto it = impacts_.find(surface);
    return it == impacts_.end() ? 0 : static_cast<int>(it->second.size());
}

void EffectPool::DropShellMarker(const std::string& markerTemplate, const Vector3& point) {
    if (StrikeMarker* marker = GetStrikeMarker(markerTemplate)) marker->Drop(point);
}

Transform* EffectPool::ReadyProjectile(int type, const std::string& projectileTemplate) {
    // The projectile is active but not launched yet, so the caller can place it through its
    // Transform before passing it to LaunchProjectile.
    Projectile* projectile = GetProjectile(type, projectileTemplate);
    return projectile ? projectile->transform() : nullptr;
}

void EffectPool::LaunchProjectile(Transform* projectile, float power) {
    // The caller holds only a Transform, so the component is looked up again; a null Transform or
    // one without a Projectile launches nothing.
    Projectile* launched = projectile ? projectile->GetComponent<Projectile>() : nullptr;
    if (launched) launched->Launch(power);
}

GW_REGISTER_COMPONENT(EffectPool);

}  // namespace gw
