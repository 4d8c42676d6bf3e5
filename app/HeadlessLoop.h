#pragma once
// The fixed-step loop of a run without a window: every frame is the same length of time.
#include <functional>
#include <ostream>

namespace gw {
class Engine;
}

namespace gw::app {

class HeadlessLoop {
public:
    HeadlessLoop(Engine& engine, float frameTime) : engine_(engine), frameTime_(frameTime) {}

    Engine& engine() const { return engine_; }
    float frameTime() const { return frameTime_; }

    /// One frame; false when the game asked to close or the engine failed (then no frame runs).
    bool StepFrame();
    /// Runs around every frame when set: a window shown while the bot plays polls its events
    /// before and presents the picture after each fixed-length frame.
    std::function<void()> beforeFrame;
    std::function<void()> afterFrame;
    /// Steps until the game asks to close or the engine fails.
    void RunUntilQuit();

private:
    Engine& engine_;
    float frameTime_;
};

/// The exit status of a headless run once its scenes are gone: a run whose last save failed
/// (so the state it ends with is not on disk) fails with the reason, whatever `status` was.
int StatusAfterLastSave(int status, std::ostream& err);

}  // namespace gw::app
