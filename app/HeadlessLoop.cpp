#include "app/HeadlessLoop.h"

#include "engine/core/Engine.h"

namespace gw::app {

bool HeadlessLoop::StepFrame() {
    if (engine_.quitRequested() || !engine_.failure().empty()) return false;
    engine_.Step(frameTime_);
    return !engine_.quitRequested() && engine_.failure().empty();
}

void HeadlessLoop::RunUntilQuit() {
    while (StepFrame()) {
    }
}

}  // namespace gw::app
