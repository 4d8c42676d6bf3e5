#include "app/ScriptedInputDriver.h"

namespace gw::app {

namespace {
automation::Result NoInput() {
    return automation::Result::Error("the input module is not in this build yet");
}
}  // namespace

automation::Result PressBinding(const std::string&) { return NoInput(); }
automation::Result HoldBinding(const std::string&) { return NoInput(); }
automation::Result ReleaseBinding(const std::string&) { return NoInput(); }
automation::Result SetAxisValue(const std::string&, float) { return NoInput(); }

}  // namespace gw::app
