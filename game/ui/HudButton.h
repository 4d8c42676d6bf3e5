#pragma once
// One element of the checkpoint HUD: shown or hidden through its own canvas group, with an
// optional highlight (the run, crouch and zoom toggles light up while on).
#include "engine/core/GameObject.h"

namespace gw {

class CanvasGroup;

class HudButton final : public Component {
    GW_COMPONENT(HudButton)
public:
    // Scene settings.
    Ref<GameObject> highlight;

    void Visit(FieldVisitor& v) override;
    void Awake() override;

    bool Shown() const { return shown_; }
    /// On a change: alpha 1/0 and input blocking of its group.
    void SetShown(bool value);
    bool Highlighted() const { return highlighted_; }
    void SetHighlighted(bool value);
    CanvasGroup* group() const { return group_.Get(); }

private:
    CanvasGroup* Group();
    Ref<CanvasGroup> group_;
    bool shown_ = true;
    bool highlighted_ = false;
};

}  // namespace gw
