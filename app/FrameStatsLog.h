#pragma once
// GATEWARDEN_FRAME_STATS=1 (any value but 0) in a windowed run: what the frames cost, on the
// log every five seconds of wall time: frames per second, the mean and worst frame time, and
// the last frame's draw calls, triangles and renderers seen.
#include <chrono>
#include <ostream>

namespace gw::app {

class FrameStatsLog {
public:
    /// Reads the environment variable; without it Frame does nothing.
    explicit FrameStatsLog(std::ostream& out);
    bool enabled() const { return enabled_; }
    /// After each presented frame.
    void Frame();

private:
    using Clock = std::chrono::steady_clock;
    std::ostream& out_;
    bool enabled_ = false;
    Clock::time_point windowStart_{}, last_{};
    int frames_ = 0;
    double worst_ = 0;
};

}  // namespace gw::app
