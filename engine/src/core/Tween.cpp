/*
 * Changes values over time. The functions in the tween namespace add an entry to the engine
 * state's list, and a TweenHandle refers to it by id, because entries move as the list changes.
 * RunTweens advances the entries, takes start values once the delay is over and applies the eased
 * progress; Finish sets the end state and calls back. Ended tweens are only flagged, and RunTweens
 * erases them after its walk. A tween whose target is gone ends without its callback.
 */
#include "engine/core/Tween.h"

#include <algorithm>
#include <memory>

#include "EngineState.h"

namespace gw {

float EaseValue(Ease ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    constexpr float pi = math::kPi;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.f - std::cos(t * pi / 2.f);
        case Ease::OutSine:
            return std::sin(t * pi / 2.f);
        case Ease::InOutSine:
            return -(std::cos(pi * t) - 1.f) / 2.f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.f - (1.f - t) * (1.f - t);
        case Ease::InOutQuad:
            // The two halves meet at 0.5: t = 0.5 gives 0.5 either way, and t = 0.75 gives 1 - 0.5
            // * 0.5 / 2 = 0.875.
            return t < 0.5f ? 2.f * t * t : 1.f - (-2.f * t + 2.f) * (-2.f * t + 2.f) / 2.f;
        // Passes the target before settling: t = 0.5 gives about 1.09, while t = 1 gives exactly
        // 1. Callers must cope with values above 1.
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f, c3 = c1 + 1.f;
            float u = t - 1.f;
            return 1.f + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

namespace {
// Finished tweens count as absent, so calls on an old handle do nothing. The pointer is valid only
// until the list changes.
Engine::State::TweenData* FindTween(std::uint64_t id) {
    if (id == 0 || !Engine::HasCurrent()) return nullptr;
    for (auto& t : Engine::Current().state().tweens)
        if (t.id == id && !t.finished) return &t;
    return nullptr;
}

using Kind = Engine::State::TweenKind;

Transform* TargetTransform(const Engine::State::TweenData& t) {
    // The cast holds for built-in kinds, which are created only from a Transform; a Custom tween
    // may target another kind of object.
    return static_cast<Transform*>(t.target.Get());
}

// A transform tween takes its starting value when it starts.
void StartBuiltIn(Engine::State::TweenData& t) {
    // Runs when the delay is over, not when the tween is created, so movement in between is taken
    // into account.
    Transform* x = TargetTransform(t);
    if (!x) return;
    switch (t.kind) {
        case Kind::Custom:
            break;
        case Kind::Move:
        case Kind::Jump:
            t.fromVector = x->position();
            break;
        case Kind::LocalMove:
            t.fromVector = x->localPosition();
            break;
        case Kind::Rotate:
            t.fromRotation = x->rotation();
            break;
        case Kind::LocalRotate:
            t.fromRotation = x->localRotation();
            break;
        case Kind::LocalEuler:
            t.fromVector = x->localEulerAngles();
            break;
        case Kind::Scale:
            t.fromVector = x->localScale();
            break;
    }
}

void ApplyBuiltIn(const Engine::State::TweenData& t, float e) {
    Transform* x = TargetTransform(t);
    if (!x) return;
    const Vector3 between = t.fromVector + (t.toVector - t.fromVector) * e;
    // Only the turns need the slerp.
    auto turned = [&] {
        // From 1 on the exact target is used, so a turn does not overshoot with OutBack as
        // positions do.
        return e >= 1.f ? t.toRotation : glm::slerp(t.fromRotation, t.toRotation, e);
    };
    switch (t.kind) {
        case Kind::Custom:
            break;
        case Kind::Move:
            x->SetPosition(between);
            break;
        case Kind::LocalMove:
            x->SetLocalPosition(between);
            break;
        case Kind::Rotate:
            x->SetRotation(turned());
            break;
        case Kind::LocalRotate:
            x->SetLocalRotation(turned());
            break;
        case Kind::LocalEuler:
            x->SetLocalEulerAngles(between);
            break;
        case Kind::Scale:
            x->SetLocalScale(between);
            break;
        case Kind::Jump: {
            // The absolute sine makes one arc per jump. With 2 jumps, e = 0.25 is the top of the
            // first at full jumpPower and e = 0.5 is the landing between them.
            const float hop =
                e >= 1.f ? 0.f : std::fabs(std::sin(math::kPi * e * t.jumps)) * t.jumpPower;
            x->SetPosition(between + Vector3(0, hop, 0));
            break;
        }
    }
}

// Ends a tween, with its end value and callbacks only if runEnd is set. The flag comes first, so a
// callback that kills the same tween finds nothing to end.
void Finish(Engine::State::TweenData& t, bool runEnd) {
    t.finished = true;
    if (!runEnd) return;
    if (t.kind != Kind::Custom) {
        // A tween completed during its delay has no start value yet, and the blend reads it even
        // at 1.
        if (!t.started) StartBuiltIn(t);
        t.started = true;
        ApplyBuiltIn(t, 1.f);
        // The callback may start tweens and move this one: nothing of it is read afterwards.
        if (auto done = std::move(t.onComplete)) done();
        return;
    }
    // Move everything out first: the callbacks may start tweens and move this one.
    auto done = std::move(t.onComplete);
    auto apply = std::move(t.apply);
    // A custom tween completed before it began still gets its calls in the usual order: start,
    // apply(1), complete.
    auto start = t.started ? nullptr : std::move(t.onStart);
    t.started = true;
    if (start) start();
    if (apply) apply(1.f);
    if (done) done();
}
}  // namespace

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto* t = FindTween(id_)) t->ease = ease;
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
    // A negative delay counts as none.
    if (auto* t = FindTween(id_)) t->delay = std::max(0.f, seconds);
    return *this;
}
TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
    if (auto* t = FindTween(id_)) t->unscaled = unscaled;
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (auto* t = FindTween(id_)) t->onComplete = std::move(callback);
    return *this;
}
void TweenHandle::Kill(bool complete) {
    if (auto* t = FindTween(id_)) {
        // With the target gone, completing would act on nothing, so the tween ends without end
        // value or callback.
        if (complete && t->hasTarget && !t->target) complete = false;
        Finish(*t, complete);
    }
}
bool TweenHandle::IsActive() const {
    return FindTween(id_) != nullptr;
}

void RunTweens(Engine::State& st) {
    // Tweens added by callbacks lie beyond count and first advance in the next call.
    const std::size_t count = st.tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (st.tweens[i].finished) continue;
        if (st.tweens[i].hasTarget && !st.tweens[i].target) {
            st.tweens[i].finished = true;  // target gone: end quietly
            continue;
        }
        st.tweens[i].elapsed += st.tweens[i].unscaled ? st.unscaledDeltaTime : st.deltaTime;
        // elapsed includes the delay: with delay 1 and duration 2, an elapsed time of 2 is
        // progress 0.5.
        if (st.tweens[i].elapsed < st.tweens[i].delay) continue;
        if (!st.tweens[i].started) {
            st.tweens[i].started = true;
            if (st.tweens[i].kind != Kind::Custom)
                StartBuiltIn(st.tweens[i]);
            else if (st.tweens[i].onStart)
                st.tweens[i].onStart();
        }
        // A duration of zero or less completes on the first pass after the delay, without a
        // division.
        float raw = st.tweens[i].duration <= 0
                        ? 1.f
                        : (st.tweens[i].elapsed - st.tweens[i].delay) / st.tweens[i].duration;
        if (raw >= 1.f) {
            Finish(st.tweens[i], true);
            continue;
        }
        if (st.tweens[i].kind != Kind::Custom)
            ApplyBuiltIn(st.tweens[i], EaseValue(st.tweens[i].ease, raw));
        else if (st.tweens[i].apply)
            st.tweens[i].apply(EaseValue(st.tweens[i].ease, raw));
    }
    // Entries are erased only here, so the index stays right while callbacks run.
    st.tweens.erase(std::remove_if(st.tweens.begin(), st.tweens.end(),
                                   [](const Engine::State::TweenData& t) { return t.finished; }),
                    st.tweens.end());
}

namespace tween {

TweenHandle Custom(Object* target, float duration, std::function<void(float)> apply,
                   std::function<void()> onStart) {
    auto& st = Engine::Current().state();
    Engine::State::TweenData t;
    t.id = st.nextTweenId++;
    t.target = Ref<Object>(target);
    // Tells a tween made without a target, which runs to its end, from one whose target has since
    // been destroyed.
    t.hasTarget = target != nullptr;
    t.duration = duration;
    t.apply = std::move(apply);
    t.onStart = std::move(onStart);
    st.tweens.push_back(std::move(t));
    return TweenHandle(st.tweens.back().id);
}

namespace {
// Returns a reference into the list, so the caller must fill in the end value before another tween
// is added. With a null transform the tween changes nothing but still runs its time and calls
// back.
Engine::State::TweenData& BuiltIn(Transform* t, float duration, Kind kind) {
    auto& st = Engine::Current().state();
    Engine::State::TweenData d;
    d.id = st.nextTweenId++;
    d.kind = kind;
    d.target = Ref<Object>(t);
    d.hasTarget = t != nullptr;
    d.duration = duration;
    st.tweens.push_back(std::move(d));
    return st.tweens.back();
}

TweenHandle ToVector(Transform* t, const Vector3& to, float duration, Kind kind) {
    Engine::State::TweenData& d = BuiltIn(t, duration, kind);
    d.toVector = to;
    return TweenHandle(d.id);
}

TweenHandle ToRotation(Transform* t, const Quaternion& to, float duration, Kind kind) {
    Engine::State::TweenData& d = BuiltIn(t, duration, kind);
    d.toRotation = to;
    return TweenHandle(d.id);
}
}  // namespace

TweenHandle Move(Transform* t, const Vector3& to, float duration) {
    return ToVector(t, to, duration, Kind::Move);
}

TweenHandle LocalMove(Transform* t, const Vector3& to, float duration) {
    return ToVector(t, to, duration, Kind::LocalMove);
}

TweenHandle Rotate(Transform* t, const Quaternion& to, float duration) {
    return ToRotation(t, to, duration, Kind::Rotate);
}

TweenHandle LocalRotate(Transform* t, const Quaternion& to, float duration) {
    return ToRotation(t, to, duration, Kind::LocalRotate);
}

TweenHandle LocalEulerRotate(Transform* t, const Vector3& toDegrees, float duration) {
    // Each angle is blended as a plain number, so 350 to 10 passes through 180 instead of taking
    // the short way; Rotate and LocalRotate use slerp instead.
    return ToVector(t, toDegrees, duration, Kind::LocalEuler);
}

TweenHandle Scale(Transform* t, const Vector3& to, float duration) {
    return ToVector(t, to, duration, Kind::Scale);
}

TweenHandle Jump(Transform* t, const Vector3& to, float power, int jumps, float duration) {
    Engine::State::TweenData& d = BuiltIn(t, duration, Kind::Jump);
    d.toVector = to;
    d.jumpPower = power;
    // At least one arc, so zero or a negative count still hops once.
    d.jumps = std::max(1, jumps);
    return TweenHandle(d.id);
}

// from is fixed when the tween is created, unlike the transform tweens, which read it at the
// start. From 2 to 6, e = 0.25 sets 3.
TweenHandle Float(Object* owner, float from, float to, float duration,
                  std::function<void(float)> setter) {
    return Custom(owner, duration, [from, to, setter = std::move(setter)](float e) {
        setter(from + (to - from) * e);
    });
}

void KillAll(Object* target, bool complete) {
    if (!target || !Engine::HasCurrent()) return;
    auto& st = Engine::Current().state();
    // Walks by index because completing a tween may run callbacks that add others and move the
    // list.
    for (std::size_t i = 0; i < st.tweens.size(); ++i)
        if (!st.tweens[i].finished && st.tweens[i].target.Get() == target)
            Finish(st.tweens[i], complete);
}

}  // namespace tween
}  // namespace gw
