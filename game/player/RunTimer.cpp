/*
 * Keeps only the end time and compares it with the chosen clock on each read, so nothing has to
 * tick it: restarted at 10 for 2 s, it shows 0.5 at 11.
 */
#include "game/player/RunTimer.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace gw {

float RunTimer::Now() const {
    return useUnscaledTime ? Time::unscaledTime() : Time::time();
}

void RunTimer::Restart() {
    endTime = Now() + duration;
    expirySeen = false;
}

bool RunTimer::Expired() const {
    return endTime <= Now();
}

float RunTimer::Progress() const {
    if (duration <= 0.f) return 1.f;
    return math::Clamp01(1.f - (endTime - Now()) / duration);
}

bool RunTimer::TakeExpiry() {
    if (expirySeen || !Expired()) return false;
    expirySeen = true;
    return true;
}

}  // namespace gw
