#pragma once
// A restartable countdown read as expired / progress. A fresh timer counts as expired (and
// its expiry as seen), so effects driven by it stay idle until the first Restart.
#include "engine/core/Fields.h"

namespace gw {

class RunTimer {
public:
    float duration = 0.f;
    float endTime = 0.f;
    bool useUnscaledTime = false;
    bool expirySeen = true;

    RunTimer() = default;
    explicit RunTimer(float duration_, bool unscaled = false)
        : duration(duration_), useUnscaledTime(unscaled) {}

    /// Runs again for `duration` from now.
    void Restart();
    /// endTime has been reached.
    bool Expired() const;
    /// 0 at the restart .. 1 at the end (1 for a timer without duration).
    float Progress() const;
    /// True once for each run, on the first call after the run expired.
    bool TakeExpiry();

private:
    float Now() const;
};

}  // namespace gw
