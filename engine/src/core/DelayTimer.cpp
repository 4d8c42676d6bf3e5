/*
 * Keeps one-shot and looping timers in the current engine's state and fires them against scaled or
 * real time. Register appends an entry and hands back its id; RunTimers, called once per engine
 * step, reports progress, completes what is due and then erases the finished entries. Cancel only
 * marks an entry done, so the list does not shrink while RunTimers is walking it.
 */
#include "engine/core/DelayTimer.h"

#include <algorithm>

#include "EngineState.h"

namespace gw {

TimerHandle DelayTimer::Register(float duration, std::function<void()> onComplete,
                                 std::function<void(float)> onUpdate, bool isLooped,
                                 bool useRealTime, Object* owner) {
    auto& st = Engine::Current().state();
    Engine::State::Timer t;
    t.id = st.nextTimerId++;
    t.duration = duration;
    t.realTime = useRealTime;
    t.start = st.Now(useRealTime);
    t.looped = isLooped && duration > 0;
    // A Ref to a destroyed owner reads as empty, just like no owner at all, so this flag tells the
    // two apart.
    t.hasOwner = owner != nullptr;
    t.owner = Ref<Object>(owner);
    t.onComplete = std::move(onComplete);
    t.onUpdate = std::move(onUpdate);
    st.timers.push_back(std::move(t));
    return st.timers.back().id;
}

void DelayTimer::Cancel(TimerHandle handle) {
    if (handle == 0 || !Engine::HasCurrent()) return;
    for (auto& t : Engine::Current().state().timers)
        if (t.id == handle) t.done = true;
}

bool DelayTimer::IsPending(TimerHandle handle) {
    if (handle == 0 || !Engine::HasCurrent()) return false;
    for (auto& t : Engine::Current().state().timers)
        if (t.id == handle) return !t.done;
    return false;
}

void RunTimers(Engine::State& st) {
    // Timers registered by a callback lie past this count and wait for the next pass.
    const std::size_t count = st.timers.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (st.timers[i].done) continue;
        if (st.timers[i].hasOwner && !st.timers[i].owner) {
            st.timers[i].done = true;
            continue;
        }
        const double now = st.Now(st.timers[i].realTime);
        const float elapsed = static_cast<float>(now - st.timers[i].start);
        if (st.timers[i].onUpdate) st.timers[i].onUpdate(std::min(elapsed, st.timers[i].duration));
        // The update may have cancelled the timer.
        if (st.timers[i].done || elapsed + 1e-6f < st.timers[i].duration) continue;
        if (st.timers[i].looped) {
            // Advancing by the duration instead of jumping to now keeps the beat: a 1 s loop
            // noticed at 1.03 s is next due at 2 s.
            st.timers[i].start += st.timers[i].duration;
            if (st.timers[i].onComplete) st.timers[i].onComplete();
        } else {
            st.timers[i].done = true;
            auto callback = std::move(st.timers[i].onComplete);
            if (callback) callback();
        }
    }
    st.timers.erase(std::remove_if(st.timers.begin(), st.timers.end(),
                                   [](const Engine::State::Timer& t) { return t.done; }),
                    st.timers.end());
}

}  // namespace gw
