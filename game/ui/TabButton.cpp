/*
 * Keeps a tab's look in step with its state. Selection has no flag of its own: IsSelected reads
 * the highlight's active state, so a button without a highlight never counts as selected. Select,
 * Deselect and SetInteractable each overwrite the label colour, so the last call decides it.
 */
#include "game/ui/TabButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace gw {

void TabButton::Visit(FieldVisitor& v) {
    GW_FIELD(v, pageIndex);
    GW_FIELD(v, button);
    GW_FIELD(v, highlight);
    GW_FIELD(v, label);
    GW_FIELD(v, disabledColour);
    GW_FIELD(v, enabledColour);
    GW_FIELD(v, selectedColour);
    GW_FIELD(v, interactable);
}

void TabButton::Select() {
    if (GameObject* h = highlight.Get()) h->SetActive(true);
    if (Text* t = label.Get()) t->color = selectedColour;
}

void TabButton::Deselect() {
    if (GameObject* h = highlight.Get()) h->SetActive(false);
    if (Text* t = label.Get()) t->color = enabledColour;
}

void TabButton::SetInteractable(bool value) {
    interactable = value;
    if (Button* b = button.Get()) b->interactable = value;
    if (Text* t = label.Get()) t->color = value ? enabledColour : disabledColour;
}

void TabButton::AddClickListener(std::function<void()> action) {
    // Overrides an earlier SetInteractable(false); a button that must stay disabled needs that
    // call after this one.
    SetInteractable(true);
    if (Button* b = button.Get()) b->onClick.AddListener(this, std::move(action));
}

bool TabButton::IsSelected() const {
    const GameObject* h = highlight.Get();
    return h && h->activeSelf();
}

GW_REGISTER_COMPONENT(TabButton);

}  // namespace gw
