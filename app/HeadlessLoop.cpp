/*
 * Steps the engine by a fixed time per frame and turns a stop signal or a failed save into how the
 * run ends.
 */
#include "app/HeadlessLoop.h"

#include "app/StopSignal.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "game/core/SaveData.h"

namespace gw::app {

bool HeadlessLoop::StepFrame() {
    if (StopSignal() != 0 && !engine_.quitRequested()) Application::Quit();
    if (engine_.quitRequested() || !engine_.failure().empty()) return false;
    if (beforeFrame) beforeFrame();
    // beforeFrame may itself ask to quit, as a closed window does, and then the engine must not
    // step.
    if (engine_.quitRequested()) return false;
    engine_.Step(frameTime_);
    if (afterFrame) afterFrame();
    // False here follows a frame that did run, unlike the returns above.
    return !engine_.quitRequested() && engine_.failure().empty();
}

void HeadlessLoop::RunUntilQuit() {
    while (StepFrame()) {
    }
}

int StatusAfterLastSave(int status, std::ostream& err) {
    const SaveWriteStatus& save = LastSaveWrite();
    if (!save.failed) return status;
    err << "gatewarden: the game could not be saved: " << save.why << "\n";
    return status == 0 ? 1 : status;
}

}  // namespace gw::app
