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
// g++ 12 destroys a temporary written straight into a co_await expression one time too many,
// which corrupts whatever it owns (a Ref, a shared_ptr, a std::function, a string). WaitUntil
// therefore takes an inline predicate only when destroying it does nothing: a lambda that
// captures nothing, or only `this`, raw pointers, references or plain numbers. One that owns
// something does not compile; it goes into a named local first:
//     auto ready = [ref] { return ref.Get() != nullptr; };
//     co_await WaitUntil(ready);
#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>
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
inline RoutineAwaiter operator co_await(Routine&& r) {
    return RoutineAwaiter{std::move(r)};
}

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

/// Waits until the predicate holds, checked once a frame. Takes a named predicate (an
/// lvalue, copied) or an inline one whose destruction does nothing (see the top of this file).
struct WaitUntil {
    std::function<bool()> predicate;
    template <class F>
    requires std::is_invocable_r_v < bool, std::remove_reference_t<F>
    & > explicit WaitUntil(F&& p) : predicate(std::forward<F>(p)) {
        static_assert(std::is_lvalue_reference_v<F> ||
                          std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                      "co_await WaitUntil([capture] {...}) with a capture that owns something "
                      "(a Ref, shared_ptr, std::function, string) is destroyed twice by g++ 12: "
                      "name the predicate first, 'auto ready = [capture] {...}; co_await "
                      "WaitUntil(ready);'");
    }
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
