#pragma once
// The interpreter's view of input: the scripted source, by binding name.
#include <string>

#include "engine/automation/Automation.h"

namespace gw::app {

/// Presses and releases a button binding within the next frame.
automation::Result PressBinding(const std::string& binding);
/// Holds a button binding down until ReleaseBinding.
automation::Result HoldBinding(const std::string& binding);
automation::Result ReleaseBinding(const std::string& binding);
/// Sets an axis to `value` until it is set again.
automation::Result SetAxisValue(const std::string& axis, float value);

}  // namespace gw::app
