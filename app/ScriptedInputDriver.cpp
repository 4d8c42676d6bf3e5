/*
 * Passes presses, holds and axis values by name to the shared scripted input source, then builds
 * the reply through Driven. The name is looked up only after the input is set, so an unknown one
 * costs a warning, not a failure.
 */
#include "app/ScriptedInputDriver.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

namespace gw::app {

using automation::Result;

namespace {
Result Driven(const std::string& name) {
    const bool known = Input::IsKnownBinding(name);
    if (!known) LogWarning("automation: '" + name + "' is not a known binding, key or touch control");
    return Result::Ok({{"known", known}});
}
}  // namespace

Result PressBinding(const std::string& binding) {
    Input::Scripted().Press(binding);
    return Driven(binding);
}

Result HoldBinding(const std::string& binding, float seconds) {
    Input::Scripted().Hold(binding, seconds);
    return Driven(binding);
}

Result SetAxisValue(const std::string& axis, float value) {
    Input::Scripted().SetAxis(axis, value);
    return Driven(axis);
}

}  // namespace gw::app
