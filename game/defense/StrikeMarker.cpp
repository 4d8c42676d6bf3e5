/*
 * Launches a shell at once from above the point and, while it falls, plays the marker's grow and
 * shrink tweens, the last of which returns the marker to the pool.
 */
#include "game/defense/StrikeMarker.h"

#include "engine/core/Tween.h"
#include "game/defense/EffectPool.h"
#include "game/defense/Projectile.h"

namespace gw {

void StrikeMarker::Visit(FieldVisitor& v) {
    GW_FIELD(v, projectileType);
    GW_FIELD(v, projectileTemplate);
}

void StrikeMarker::Drop(const Vector3& pos) {
    Transform* t = transform();
    // Tweens left from an earlier use could return the marker to the pool in the middle of this
    // one.
    tween::KillAll(t);
    t->SetPosition(pos);
    t->SetLocalScale(Vector3(0));
    if (auto* pool = EffectPool::Existing())
        if (Projectile* shell = pool->GetProjectile(projectileType, projectileTemplate)) {
            shell->transform()->SetPositionAndRotation(
                pos + Vector3(0, kDropHeight, 0),
                math::LookRotation(Vector3(0, -1, 0), Vector3(0, 0, 1)));
            shell->Launch(kShellPower);
        }
    Ref<StrikeMarker> self(this);
    tween::Scale(t, Vector3(3), 1.f).SetEase(Ease::Linear).OnComplete([self] {
        StrikeMarker* m = self.Get();
        if (!m) return;
        // The marker lasts 1 + 0.5 + 2.5 = 4 s. A shell launched down at 20 m/s under -9.8 gravity
        // covers 50 m in about 1.75 s, so it lands first.
        tween::Scale(m->transform(), Vector3(0), 2.5f)
            .SetEase(Ease::Linear)
            .SetDelay(0.5f)
            .OnComplete([self] {
                if (StrikeMarker* done = self.Get())
                    if (auto* pool = EffectPool::Existing()) pool->ReturnStrikeMarker(done);
            });
    });
}

GW_REGISTER_COMPONENT(StrikeMarker);

}  // namespace gw
