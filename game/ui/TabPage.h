#pragma once
// A page of the tablet. Pages are shown and hidden by their canvas group; the pages that
// show a survivor take it through SetSurvivor and redraw through Refresh.
#include "engine/core/GameObject.h"

namespace gw {

class CanvasGroup;
class Survivor;

class TabPage : public Component {
    GW_COMPONENT(TabPage)
public:
    // Scene settings.
    Ref<CanvasGroup> panel;

    void Visit(FieldVisitor& v) override;

    // Overridable, in this order.
    /// Alpha 1 and blocking input, or alpha 0 and letting it through.
    virtual void SetShown(bool isActive);
    /// The survivor at the desk (null: none). Nothing here.
    virtual void SetSurvivor(Survivor* survivor);
    /// Redraws what depends on the survivor. Nothing here.
    virtual void Refresh();

    bool IsShown() const;
};

}  // namespace gw
