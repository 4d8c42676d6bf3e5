/*
 * Adds a slide, a change of size and a background tint to the selected and unselected looks of
 * ToolSlotButton.
 */
#include "game/ui/WeaponSlotButton.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITween.h"

namespace gw {

void WeaponSlotButton::Visit(FieldVisitor& v) {
    ToolSlotButton::Visit(v);
    GW_FIELD(v, background);
    GW_FIELD(v, slideRect);
}

void WeaponSlotButton::ShowSelected() {
    ToolSlotButton::ShowSelected();
    Slide(kSelectedX, 1.f, Color(1, 1, 1, 1));
}

void WeaponSlotButton::ShowUnselected() {
    ToolSlotButton::ShowUnselected();
    Slide(kUnselectedX, kUnselectedScale, Color(0.5f, 0.5f, 0.5f, 1));
}

void WeaponSlotButton::Slide(float x, float scale, const Color& colour) {
    if (RectTransform* rect = slideRect.Get()) {
        // The move runs on the rect and the scaling on its transform, so both are cleared;
        // otherwise a quick change of selection would leave old and new tweens pulling against
        // each other.
        tween::KillAll(rect);
        tween::KillAll(rect->transform());
        tween::AnchorMoveAxis(rect, 0, x, kSlideTime);
        tween::Scale(rect->transform(), Vector3(scale, scale, scale), kSlideTime);
    }
    if (Image* image = background.Get()) image->color = colour;
}

GW_REGISTER_COMPONENT(WeaponSlotButton);

}  // namespace gw
