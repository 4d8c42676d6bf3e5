// The slot buttons' view of a tool, kept apart so the tool bar builds before the tools do.
#include "game/ui/ToolSlotButton.h"

#if __has_include("game/inspection/Tool.h")
#include "game/inspection/Tool.h"
#define GW_HAVE_TOOL 1
#endif

namespace gw {

void ToolSlotButton::ShowTool(Tool* tool) {
#ifdef GW_HAVE_TOOL
    if (tool) ShowTool(std::string(tool->DisplayName()), std::string(tool->Icon()));
#else
    (void)tool;
#endif
}

}  // namespace gw
