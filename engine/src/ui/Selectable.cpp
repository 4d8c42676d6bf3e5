/*
 * Decides whether a widget reacts to the pointer and how it is tinted, and turns clicks into
 * button events. The answer is worked out on demand from the widget's own flag and the canvas
 * groups above it, so nothing has to be refreshed when a group changes.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UI.h"

namespace gw {

GW_REGISTER_COMPONENT(Button);

void ColorBlock::Visit(FieldVisitor& v) {
    GW_FIELD(v, normalColor);
    GW_FIELD(v, pressedColor);
    GW_FIELD(v, disabledColor);
}

void Selectable::Visit(FieldVisitor& v) {
    GW_FIELD(v, interactable);
    GW_FIELD(v, colors);
    GW_FIELD(v, targetGraphic);
}

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    // Starts at the widget's own object, so a group on that same object counts too.
    for (Transform* t = transform(); t; t = t->parent())
        if (const CanvasGroup* g = t->gameObject()->GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable)
            return false;
    return true;
}

Color Selectable::CurrentTint() const {
    if (!IsInteractable()) return colors.disabledColor;
    return pressed_ ? colors.pressedColor : colors.normalColor;
}

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

Color ui::ContentTint(const Graphic& graphic) {
    for (Transform* t = graphic.transform(); t; t = t->parent())
        if (const Selectable* s = t->gameObject()->GetComponent<Selectable>()) {
            // The nearest selectable decides alone; its own graphic stays white, and only other
            // graphics below it fade.
            if (s->graphic() == &graphic) return Color::White();
            return s->IsInteractable() ? Color::White() : Color(1.f, 1.f, 1.f, kDisabledContentAlpha);
        }
    return Color::White();
}

void Selectable::OnPointerDown(const ui::PointerEvent&) { pressed_ = IsInteractable(); }

void Selectable::OnPointerUp(const ui::PointerEvent&) { pressed_ = false; }

void Button::Press() {
    // The click hook may destroy this button, so onClick is reached only while the reference still
    // holds.
    Ref<Button> self(this);
    ui::NotifyClicked(this);
    if (self) onClick.Invoke();
}

void Button::OnPointerClick(const ui::PointerEvent&) {
    if (IsInteractable()) Press();
}

}  // namespace gw
