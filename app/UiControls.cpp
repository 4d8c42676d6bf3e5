#include "app/UiControls.h"

namespace gw::app {

namespace {
automation::Result NoUi() { return automation::Result::Error("the UI module is not in this build yet"); }
}  // namespace

automation::Result ClickControl(const std::string&) { return NoUi(); }
automation::Result DragSlider(const std::string&, float) { return NoUi(); }
automation::Result ControlText(const std::string&) { return NoUi(); }
automation::Result ControlVisibility(const std::string&) { return NoUi(); }
bool ControlReachable(const std::string&) { return false; }
std::optional<std::string> ControlTextOrNothing(const std::string&) { return std::nullopt; }

}  // namespace gw::app
