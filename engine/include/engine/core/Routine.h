#pragma once
// Resumable routines as C++20 coroutines, owned by a component:
//
//     Routine Survivor::WalkToDesk() {
//         co_await WaitSeconds(0.5f);
//         co_await WaitUntil([this] { return arrived_; });
//         co_await OtherRoutine();   // runs the nested routine to its end
//     }
//     StartRoutine(WalkToDesk());
//
// A routine never runs after its owner is destroyed or its object deactivated.
//
// Beware g++ 12: a capturing lambda written straight into a co_await expression,
//     co_await WaitUntil([ref] { return ref.Get() != nullptr; });   // wrong: captures die twice
// is a temporary that the compiler destroys twice, which corrupts what it captured (a Ref, a
// shared_ptr, a std::function). Capturing only `this`, raw pointers or references is harmless;
// anything else goes into a named local first:
//     auto ready = [ref] { return ref.Get() != nullptr; };
//     co_await WaitUntil(ready);
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace gw {

using RoutineId = std::uint64_t;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, Seconds, RealSeconds, Until, NextFrame, Child };

    struct promise_type {
        WaitKind kind = WaitKind::None;
        double resumeAt = 0;
        std::uint64_t frame = 0;
        std::function<bool()> until;
        Handle child;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() noexcept;
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    /// Runs the routine until its next wait; the first call starts it.
    void Resume();
    /// Resumes when what the routine waits for has come; returns true once it has finished.
    bool Tick();

private:
    friend struct RoutineAwaiter;
    static bool TickHandle(Handle h);
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// Awaiting a routine runs it to its end before the awaiting routine goes on.
struct RoutineAwaiter {
    Routine child;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle parent);
    void await_resume() const noexcept {}
};
inline RoutineAwaiter operator co_await(Routine&& r) { return RoutineAwaiter{std::move(r)}; }

/// Waits the given seconds of game (scaled) time.
struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits the given seconds of unscaled time.
struct WaitRealSeconds {
    float seconds;
    explicit WaitRealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits until the predicate holds, checked once a frame.
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

/// Waits for the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace gw
