#pragma once
// The interpreter's view of input: the scripted source, by binding name. The scripted source
// drives any name, bound or not (the game may read names it never binds to a device); a name
// the input module does not know (no binding, no touch control in the scene, not a key name)
// is still driven, and the reply says "known": false so that a misspelt name shows.
#include <string>

#include "engine/automation/Automation.h"

namespace gw::app {

/// Down on the next frame, up on the one after.
automation::Result PressBinding(const std::string& binding);
/// Down from the next frame for `seconds` of unscaled time (at least one frame).
automation::Result HoldBinding(const std::string& binding, float seconds);
/// The axis reads `value` from the next frame until it is set again.
automation::Result SetAxisValue(const std::string& axis, float value);

}  // namespace gw::app
