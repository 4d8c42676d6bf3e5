#pragma once
// Something that keeps the day from ending while it lasts: survivors still to see, an armed
// defense computer, an evacuation under way. The bed asks every one in the scenes and tells the
// player the first reason in its own order.
namespace gw {

class SleepBlocker {
public:
    virtual ~SleepBlocker() = default;
    /// The localisation key of why the bed refuses now; null while nothing is in the way.
    virtual const char* SleepRefusal() const = 0;
};

}  // namespace gw
