#pragma once
// The interpreter's view of the UI: controls by path, used as a finger would use them.
#include <optional>
#include <string>

#include "engine/automation/Automation.h"

namespace gw::app {

/// Clicks a button or toggle; fails when it is missing, hidden, blocked or not interactable.
automation::Result ClickControl(const std::string& path);
/// Drags a slider to `value` → {"value": the slider's value afterwards}.
automation::Result DragSlider(const std::string& path, float value);
/// The widget's raw text → {"text": …}; fails when there is no text widget at the path.
automation::Result ControlText(const std::string& path);
/// → {"visible": a click would reach it, "interactable": …}; fails when the path is missing.
automation::Result ControlVisibility(const std::string& path);
/// For `until visible:PATH`: false for a missing control.
bool ControlReachable(const std::string& path);
/// For `until interactable:PATH`: reachable and interactable, so a click would act.
bool ControlClickable(const std::string& path);
/// For `until text:PATH`: nothing for a missing text widget.
std::optional<std::string> ControlTextOrNothing(const std::string& path);

}  // namespace gw::app
