#pragma once
// Tweens tied to objects. A tween whose target is destroyed ends quietly (no completion).
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"

namespace gw {

class Object;
class Transform;

enum class Ease { Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, OutBack };
/// The ease a tween has unless told otherwise.
constexpr Ease kDefaultEase = Ease::OutQuad;

/// Eased progress for t in [0, 1]; every ease maps 0 to 0 and 1 to 1.
float EaseValue(Ease ease, float t);

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::uint64_t id) : id_(id) {}
    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetUnscaled(bool unscaled = true);
    TweenHandle& OnComplete(std::function<void()> callback);
    /// Stops the tween. With complete, it jumps to its end and runs its completion.
    void Kill(bool complete = false);
    bool IsActive() const;
    std::uint64_t id() const { return id_; }

private:
    std::uint64_t id_ = 0;
};

namespace tween {

/// The general tween: `onStart` runs when the delay has passed, `apply` receives eased
/// progress every frame, ending with exactly 1.
TweenHandle Custom(Object* target, float duration, std::function<void(float)> apply,
                   std::function<void()> onStart = {});

TweenHandle Move(Transform* t, const Vector3& to, float duration);
TweenHandle LocalMove(Transform* t, const Vector3& to, float duration);
TweenHandle Rotate(Transform* t, const Quaternion& to, float duration);
TweenHandle LocalRotate(Transform* t, const Quaternion& to, float duration);
/// Local Euler rotation, interpolated per angle (so 0 -> 360 turns a full circle).
TweenHandle LocalEulerRotate(Transform* t, const Vector3& toDegrees, float duration);
TweenHandle Scale(Transform* t, const Vector3& to, float duration);
/// Moves to `to` in world space while hopping `jumps` times `power` high.
TweenHandle Jump(Transform* t, const Vector3& to, float power, int jumps, float duration);
/// Drives a float from `from` to `to` through `setter`; `owner` bounds its life.
TweenHandle Float(Object* owner, float from, float to, float duration,
                  std::function<void(float)> setter);
/// Kills every tween of the target. With complete, each jumps to its end first.
void KillAll(Object* target, bool complete = false);

}  // namespace tween
}  // namespace gw
