/*
 * Plays a pooled marker's grow and shrink as two chained tweens, then launches a shell from above
 * its point and hands the marker back to the pool.
 */
#include "game/defense/LineStrikeMarker.h"

#include "engine/core/Tween.h"
#include "game/defense/EffectPool.h"
#include "game/defense/Projectile.h"

namespace gw {

void LineStrikeMarker::Visit(FieldVisitor& v) {
    GW_FIELD(v, projectileType);
    GW_FIELD(v, projectileTemplate);
}

void LineStrikeMarker::Drop(const Vector3& pos) {
    Transform* t = transform();
    // A reused marker may still carry tweens, which would fight over the scale and call Fire
    // early.
    tween::KillAll(t);
    t->SetPosition(pos);
    t->SetLocalScale(Vector3(0));
    Ref<LineStrikeMarker> self(this);
    tween::Scale(t, Vector3(3), 1.f).SetEase(Ease::Linear).OnComplete([self] {
        LineStrikeMarker* m = self.Get();
        if (!m) return;
        // The shell comes 3.5 s after Drop: 1 s growing, 0.5 s waiting, 2 s shrinking.
        tween::Scale(m->transform(), Vector3(0), 2.f)
            .SetEase(Ease::Linear)
            .SetDelay(0.5f)
            .OnComplete([self] {
                if (LineStrikeMarker* done = self.Get()) done->Fire();
            });
    });
}

void LineStrikeMarker::Fire() {
    EffectPool* pool = EffectPool::Existing();
    if (!pool) return;
    const Vector3 pos = transform()->position();
    if (Projectile* shell = pool->GetProjectile(projectileType, projectileTemplate)) {
        // Looking straight down is parallel to the world's up axis, so Z is given as the up vector
        // instead.
        shell->transform()->SetPositionAndRotation(
            pos + Vector3(0, kDropHeight, 0),
            math::LookRotation(Vector3(0, -1, 0), Vector3(0, 0, 1)));
        shell->Launch(kShellPower);
    }
    pool->ReturnLineStrikeMarker(this);
}

GW_REGISTER_COMPONENT(LineStrikeMarker);

}  // namespace gw
