/*
 * Sums frame times over a window of wall-clock time and writes one averaged line to the stream
 * when the window is full. Frame does the work on each call, and the totals are cleared after a
 * report so the next window starts where the last one ended.
 */
#include "app/FrameStatsLog.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/render/Renderer.h"

namespace gw::app {

namespace {
constexpr double kReportSeconds = 5.0;
}

FrameStatsLog::FrameStatsLog(std::ostream& out) : out_(out) {
    const char* flag = std::getenv("GATEWARDEN_FRAME_STATS");
    enabled_ = flag && *flag && std::string(flag) != "0";
}

void FrameStatsLog::Frame() {
    if (!enabled_) return;
    const Clock::time_point now = Clock::now();
    // The first call has no earlier frame to measure from, so it only sets the start times and
    // counts nothing.
    if (frames_ == 0 && windowStart_ == Clock::time_point{}) {
        windowStart_ = last_ = now;
        return;
    }
    worst_ = std::max(worst_, std::chrono::duration<double>(now - last_).count());
    last_ = now;
    ++frames_;
    const double span = std::chrono::duration<double>(now - windowStart_).count();
    if (span < kReportSeconds) return;
    const FrameStats& s = Renderer::Get().lastFrameStats();
    const Renderer& r = Renderer::Get();
    char line[256];
    // frames_ is at least 1 here, so the division holds: 300 frames in 5.0 s print 60.0 fps and
    // 16.67 ms.
    std::snprintf(line, sizeof line,
                  "frame stats: %.1f fps, %.2f ms a frame (worst %.2f), %d draw calls, %lld "
                  "triangles, %d renderers seen, %d instanced, shadows %s, %dx%d, scene at "
                  "%.0f %%%s\n",
                  frames_ / span, span * 1000.0 / frames_, worst_ * 1000.0, s.drawCalls,
                  s.triangles, s.visibleRenderers, s.instancedDraws,
                  r.shadowsEnabled ? "on" : "off", r.renderWidth(), r.renderHeight(),
                  r.sceneScale * 100.0, r.depthPrepass ? ", depth laid first" : "");
    out_ << line << std::flush;
    windowStart_ = now;
    frames_ = 0;
    worst_ = 0;
}

}  // namespace gw::app
