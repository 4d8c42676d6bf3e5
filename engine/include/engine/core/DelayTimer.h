#pragma once
// One-shot (or looped) delayed calls on the main loop.
#include <cstdint>
#include <functional>

namespace gw {

class Object;

using TimerHandle = std::uint64_t;  // 0 is "no timer"

class DelayTimer {
public:
    /// onComplete runs once on the main loop when `duration` seconds have passed (game time
    /// unless useRealTime). onUpdate, when given, receives the elapsed seconds each frame.
    /// With an owner, the timer dies quietly with it.
    static TimerHandle Register(float duration, std::function<void()> onComplete,
                                std::function<void(float)> onUpdate = {}, bool isLooped = false,
                                bool useRealTime = false, Object* owner = nullptr);
    /// The pending completion never runs. Unknown or finished handles are ignored.
    static void Cancel(TimerHandle handle);
    static bool IsPending(TimerHandle handle);
};

}  // namespace gw
