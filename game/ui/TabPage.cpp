/*
 * Keeps a page's visibility in its canvas group alone, so a page without a panel ignores SetShown
 * and reports itself hidden.
 */
#include "game/ui/TabPage.h"

#include "engine/ui/CanvasGroup.h"

namespace gw {

void TabPage::Visit(FieldVisitor& v) { GW_FIELD(v, panel); }

void TabPage::SetShown(bool isActive) {
    if (CanvasGroup* group = panel.Get()) group->SetShown(isActive);
}

void TabPage::SetSurvivor(Survivor*) {}

void TabPage::Refresh() {}

bool TabPage::IsShown() const {
    const CanvasGroup* group = panel.Get();
    return group && group->IsShown();
}

GW_REGISTER_COMPONENT(TabPage);

}  // namespace gw
