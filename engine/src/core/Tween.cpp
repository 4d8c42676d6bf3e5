#include "engine/core/Tween.h"

#include <algorithm>
#include <memory>

#include "EngineState.h"

namespace gw {

float EaseValue(Ease ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    constexpr float pi = math::kPi;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.f - std::cos(t * pi / 2.f);
        case Ease::OutSine: return std::sin(t * pi / 2.f);
        case Ease::InOutSine: return -(std::cos(pi * t) - 1.f) / 2.f;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.f - (1.f - t) * (1.f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.f * t * t : 1.f - (-2.f * t + 2.f) * (-2.f * t + 2.f) / 2.f;
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f, c3 = c1 + 1.f;
            float u = t - 1.f;
            return 1.f + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

namespace {
Engine::State::TweenData* FindTween(std::uint64_t id) {
    if (id == 0 || !Engine::HasCurrent()) return nullptr;
    for (auto& t : Engine::Current().state().tweens)
        if (t.id == id && !t.finished) return &t;
    return nullptr;
}

void Finish(Engine::State::TweenData& t, bool runEnd) {
    t.finished = true;
    if (!runEnd) return;
    // Move everything out first: the callbacks may start tweens and move this one.
    auto done = std::move(t.onComplete);
    auto apply = std::move(t.apply);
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
        if (complete && t->hasTarget && !t->target) complete = false;
        Finish(*t, complete);
    }
}
bool TweenHandle::IsActive() const { return FindTween(id_) != nullptr; }

void RunTweens(Engine::State& st) {
    const std::size_t count = st.tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (st.tweens[i].finished) continue;
        if (st.tweens[i].hasTarget && !st.tweens[i].target) {
            st.tweens[i].finished = true;  // target gone: end quietly
            continue;
        }
        st.tweens[i].elapsed += st.tweens[i].unscaled ? st.unscaledDeltaTime : st.deltaTime;
        if (st.tweens[i].elapsed < st.tweens[i].delay) continue;
        if (!st.tweens[i].started) {
            st.tweens[i].started = true;
            if (st.tweens[i].onStart) st.tweens[i].onStart();
        }
        float raw = st.tweens[i].duration <= 0
                        ? 1.f
                        : (st.tweens[i].elapsed - st.tweens[i].delay) / st.tweens[i].duration;
        if (raw >= 1.f) {
            Finish(st.tweens[i], true);
            continue;
        }
        if (st.tweens[i].apply) st.tweens[i].apply(EaseValue(st.tweens[i].ease, raw));
    }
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
    t.hasTarget = target != nullptr;
    t.duration = duration;
    t.apply = std::move(apply);
    t.onStart = std::move(onStart);
    st.tweens.push_back(std::move(t));
    return TweenHandle(st.tweens.back().id);
}

namespace {
template <class Get, class Set, class V>
TweenHandle Between(Transform* t, V to, float duration, Get get, Set set) {
    auto from = std::make_shared<V>();
    Ref<Transform> ref(t);
    return Custom(
        t, duration,
        [ref, from, to, set](float e) {
            if (Transform* x = ref.Get()) set(x, *from, to, e);
        },
        [ref, from, get] {
            if (Transform* x = ref.Get()) *from = get(x);
        });
}
}  // namespace

TweenHandle Move(Transform* t, const Vector3& to, float duration) {
    return Between(
        t, to, duration, [](Transform* x) { return x->position(); },
        [](Transform* x, const Vector3& a, const Vector3& b, float e) {
            x->SetPosition(a + (b - a) * e);
        });
}

TweenHandle LocalMove(Transform* t, const Vector3& to, float duration) {
    return Between(
        t, to, duration, [](Transform* x) { return x->localPosition(); },
        [](Transform* x, const Vector3& a, const Vector3& b, float e) {
            x->SetLocalPosition(a + (b - a) * e);
        });
}

TweenHandle Rotate(Transform* t, const Quaternion& to, float duration) {
    return Between(
        t, to, duration, [](Transform* x) { return x->rotation(); },
        [](Transform* x, const Quaternion& a, const Quaternion& b, float e) {
            x->SetRotation(e >= 1.f ? b : glm::slerp(a, b, e));
        });
}

TweenHandle LocalRotate(Transform* t, const Quaternion& to, float duration) {
    return Between(
        t, to, duration, [](Transform* x) { return x->localRotation(); },
        [](Transform* x, const Quaternion& a, const Quaternion& b, float e) {
            x->SetLocalRotation(e >= 1.f ? b : glm::slerp(a, b, e));
        });
}

TweenHandle LocalEulerRotate(Transform* t, const Vector3& toDegrees, float duration) {
    return Between(
        t, toDegrees, duration, [](Transform* x) { return x->localEulerAngles(); },
        [](Transform* x, const Vector3& a, const Vector3& b, float e) {
            x->SetLocalEulerAngles(a + (b - a) * e);
        });
}

TweenHandle Scale(Transform* t, const Vector3& to, float duration) {
    return Between(
        t, to, duration, [](Transform* x) { return x->localScale(); },
        [](Transform* x, const Vector3& a, const Vector3& b, float e) {
            x->SetLocalScale(a + (b - a) * e);
        });
}

TweenHandle Jump(Transform* t, const Vector3& to, float power, int jumps, float duration) {
    jumps = std::max(1, jumps);
    return Between(
        t, to, duration, [](Transform* x) { return x->position(); },
        [power, jumps](Transform* x, const Vector3& a, const Vector3& b, float e) {
            float hop = e >= 1.f ? 0.f : std::fabs(std::sin(math::kPi * e * jumps)) * power;
            x->SetPosition(a + (b - a) * e + Vector3(0, hop, 0));
        });
}

TweenHandle Float(Object* owner, float from, float to, float duration,
                  std::function<void(float)> setter) {
    return Custom(owner, duration, [from, to, setter = std::move(setter)](float e) {
        setter(from + (to - from) * e);
    });
}

void KillAll(Object* target, bool complete) {
    if (!target || !Engine::HasCurrent()) return;
    auto& st = Engine::Current().state();
    for (std::size_t i = 0; i < st.tweens.size(); ++i)
        if (!st.tweens[i].finished && st.tweens[i].target.Get() == target) Finish(st.tweens[i], complete);
}

}  // namespace tween
}  // namespace gw
