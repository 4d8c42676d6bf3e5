/*
 * Shows and hides the trolley controls through their canvas group; without a group the panel
 * counts as hidden.
 */
#include "game/ui/DrivingPanel.h"

#include "engine/ui/CanvasGroup.h"

namespace gw {

void DrivingPanel::Visit(FieldVisitor& v) { GW_FIELD(v, panel); }

void DrivingPanel::SetVisible(bool isActive) {
    if (CanvasGroup* group = panel.Get()) group->SetShown(isActive);
}

bool DrivingPanel::IsVisible() const {
    const CanvasGroup* group = panel.Get();
    return group && group->IsShown();
}

GW_REGISTER_COMPONENT(DrivingPanel);

}  // namespace gw
