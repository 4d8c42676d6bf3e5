#include "game/ui/LayoutEditor.h"

namespace gw {

// Filled in with the touch-control layout work.
void LayoutEditor::SetVisible(bool) {}

GW_REGISTER_COMPONENT(LayoutEditor);

}  // namespace gw
