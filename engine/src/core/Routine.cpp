/*
 * Drives coroutines that wait for a time, a condition, a later frame or another coroutine. Each
 * awaiter writes what it waits for into the promise and suspends; TickHandle later checks that
 * wait and resumes the handle once it is over. StartRoutine runs a routine to its first wait and
 * puts it in the engine state's routine list, which RunRoutines walks. Stopping only sets a flag
 * on the entry, and RunRoutines erases flagged entries after its walk.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "EngineState.h"
#include "engine/core/Time.h"

namespace gw {

void Routine::promise_type::unhandled_exception() noexcept {
    std::fputs("error: exception escaped a routine\n", stderr);
    std::terminate();
}

void Routine::Resume() {
    if (handle_ && !handle_.done()) handle_.resume();
}

namespace {
bool Ready(Routine::promise_type& p) {
    using K = Routine::WaitKind;
    switch (p.kind) {
        case K::None: return true;
        // The 1e-9 absorbs rounding in the summed time: due at 0.5, a clock of 0.4999999999 counts
        // as reached.
        case K::Seconds: return Time::timeAsDouble() + 1e-9 >= p.resumeAt;
        case K::RealSeconds: return Engine::Current().state().unscaledTime + 1e-9 >= p.resumeAt;
        case K::Until: return !p.until || p.until();
        case K::NextFrame: return Time::frameCount() > p.frame;
        case K::Child: return false;
    }
    return true;
}
}  // namespace

// Returns true once the coroutine is finished. A chain of awaits is ticked from the innermost
// child outwards, and a parent resumes in the same tick in which its child ends.
bool Routine::TickHandle(Handle h) {
    if (!h || h.done()) return true;
    auto& p = h.promise();
    if (p.kind == WaitKind::Child) {
        if (!TickHandle(p.child)) return false;
        p.kind = WaitKind::None;
        p.child = {};
        h.resume();
        return h.done();
    }
    if (!Ready(p)) return false;
    // Cleared before resuming, because the coroutine writes its next wait into the same promise
    // while it runs.
    p.kind = WaitKind::None;
    p.until = nullptr;
    h.resume();
    return h.done();
}

bool Routine::Tick() { return TickHandle(handle_); }

bool RoutineAwaiter::await_suspend(Routine::Handle parent) {
    child.Resume();
    // Returning false lets the parent continue without suspending when the child finished in its
    // first run.
    if (child.Done()) return false;
    auto& p = parent.promise();
    p.kind = Routine::WaitKind::Child;
    p.child = child.handle_;
    return true;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.kind = Routine::WaitKind::Seconds;
    p.resumeAt = Time::timeAsDouble() + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.kind = Routine::WaitKind::RealSeconds;
    p.resumeAt = Engine::Current().state().unscaledTime + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.kind = Routine::WaitKind::Until;
    p.until = std::move(predicate);
}

void NextFrame::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.kind = Routine::WaitKind::NextFrame;
    p.frame = Time::frameCount();
}

// ---- component side ----
RoutineId Component::StartRoutine(Routine routine) {
    if (!routine.Valid() || IsDestroyed()) return 0;
    routine.Resume();
    // The first run may have destroyed this component; 0 means there is nothing left to track.
    if (routine.Done() || IsDestroyed()) return 0;
    auto& st = Engine::Current().state();
    RoutineId id = st.nextRoutineId++;
    st.routines.push_back({Ref<Component>(this), id, std::move(routine), false});
    return id;
}

void Component::StopRoutine(RoutineId id) {
    if (!Engine::HasCurrent() || id == 0) return;
    for (auto& r : Engine::Current().state().routines)
        if (r.id == id) r.stopped = true;
}

void Component::StopAllRoutines() {
    if (!Engine::HasCurrent()) return;
    for (auto& r : Engine::Current().state().routines)
        if (r.owner.Get() == this || r.owner.Get() == nullptr) r.stopped = true;
}

bool Component::IsRoutineRunning(RoutineId id) const {
    if (!Engine::HasCurrent() || id == 0) return false;
    for (auto& r : Engine::Current().state().routines)
        if (r.id == id) return !r.stopped && r.owner.Get() != nullptr;
    return false;
}

void RunRoutines(Engine::State& st) {
    // Routines started during the walk lie beyond count and get their first tick in the next call.
    const std::size_t count = st.routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Index access: a resumed routine may start others and grow the list.
        if (st.routines[i].stopped) continue;
        Component* owner = st.routines[i].owner.Get();
        if (!owner || !owner->gameObject()->activeInHierarchy()) {
            // An inactive owner ends the routine for good; activating it again does not continue
            // it.
            st.routines[i].stopped = true;
            continue;
        }
        bool finished = st.routines[i].routine.Tick();
        if (finished) st.routines[i].stopped = true;
    }
    // Freed only here, never while one of them runs.
    st.routines.erase(std::remove_if(st.routines.begin(), st.routines.end(),
                                     [](const Engine::State::RoutineEntry& r) { return r.stopped; }),
                      st.routines.end());
}

}  // namespace gw
