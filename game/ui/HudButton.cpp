#include "game/ui/HudButton.h"

#include "engine/ui/CanvasGroup.h"

namespace gw {

void HudButton::Visit(FieldVisitor& v) { GW_FIELD(v, highlight); }

void HudButton::Awake() {
    // A button the layout starts hidden counts as hidden, so the first show takes effect.
    if (CanvasGroup* g = Group()) shown_ = g->IsShown();
}

CanvasGroup* HudButton::Group() {
    if (!group_) group_ = Ref<CanvasGroup>(GetComponent<CanvasGroup>());
    return group_.Get();
}

void HudButton::SetShown(bool value) {
    if (value == shown_) return;
    shown_ = value;
    if (CanvasGroup* g = Group()) g->SetShown(value);
}

void HudButton::SetHighlighted(bool value) {
    highlighted_ = value;
    if (GameObject* h = highlight.Get()) h->SetActive(value);
}

GW_REGISTER_COMPONENT(HudButton);

}  // namespace gw
