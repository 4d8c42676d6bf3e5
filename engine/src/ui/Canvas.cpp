#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/ui/CanvasGroup.h"
#include "UISystem.h"
#include "engine/ui/Screen.h"

namespace gw {

GW_REGISTER_COMPONENT(Canvas);
GW_REGISTER_COMPONENT(CanvasGroup);

void Canvas::Visit(FieldVisitor& v) {
    GW_FIELD(v, sortOrder);
    GW_FIELD(v, overrideSorting);
    GW_FIELD(v, referenceResolution);
    GW_FIELD(v, matchWidthOrHeight);
    GW_FIELD(v, fitScreen);
}

// The UI service rebuilds layouts at the start of every frame; a screen needs it running.
void Canvas::Awake() { ui::UISystem::Current(); }

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (const Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) root = c;
    return root;
}

float Canvas::scaleFactor() const {
    if (!isRootCanvas()) return const_cast<Canvas*>(this)->rootCanvas()->scaleFactor();
    Vector2 screen = Screen::size();
    float refW = std::max(1.f, referenceResolution.x);
    float refH = std::max(1.f, referenceResolution.y);
    // Blend in log space so a screen twice as wide and half as high keeps scale 1 at 0.5.
    float logW = std::log2(screen.x / refW);
    float logH = std::log2(screen.y / refH);
    float match = math::Clamp01(matchWidthOrHeight);
    float scale = std::exp2(logW + (logH - logW) * match);
    // A window or menu already fills the screen at its plain scale: it only shrinks.
    float player = Screen::interfaceScale();
    if (fitScreen) player = std::min(player, 1.f);
    return scale * player;
}

Vector2 Canvas::size() const { return Screen::size() / scaleFactor(); }

void CanvasGroup::Visit(FieldVisitor& v) {
    GW_FIELD(v, alpha);
    GW_FIELD(v, interactable);
    GW_FIELD(v, blocksRaycasts);
}

}  // namespace gw
