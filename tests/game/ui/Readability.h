#pragma once
// What a label stands on and how well it reads there: the colours under a label composited
// from the pictures drawn before it, the contrast ratio of two colours (relative luminance
// of sRGB), and the room its text takes.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace gw::testing {

inline double Luminance(const Color& c) {
    auto lin = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

inline double Contrast(const Color& a, const Color& b) {
    double la = Luminance(a), lb = Luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

/// `top` drawn with its alpha over the opaque `under`.
inline Color Over(const Color& top, const Color& under) {
    const float a = std::clamp(top.a, 0.f, 1.f);
    return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a),
            top.b * a + under.b * (1 - a), 1.f};
}

inline std::string HexOf(const Color& c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", static_cast<int>(std::lround(c.r * 255)),
                  static_cast<int>(std::lround(c.g * 255)),
                  static_cast<int>(std::lround(c.b * 255)));
    return buf;
}

inline std::string PathOf(const GameObject* go) {
    std::string path = go->name;
    for (Transform* t = go->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name + "/" + path;
    return path;
}

/// A flat colour image that fills its rect (pictures, outlines and partial fills are not).
inline bool FillsItsRect(const Image& image) {
    if (!image.enabled()) return false;
    if (!image.sprite.empty() && image.sprite != "RoundedRect" && image.sprite != "Circle")
        return false;
    if (image.type == ImageType::Filled && image.fillAmount < 0.999f) return false;
    return true;
}

inline bool Hidden(const GameObject* go) {
    if (!go->activeSelf()) return true;
    const CanvasGroup* g = go->GetComponent<CanvasGroup>();
    return g && g->alpha <= 0.f;
}

/// Tint of a graphic drawn by a selectable in its normal state (white when it is not one).
inline Color NormalTint(const Graphic* g) {
    for (Transform* t = g->transform(); t; t = t->parent())
        if (const Selectable* s = t->gameObject()->GetComponent<Selectable>();
            s && s->graphic() == g)
            return s->colors.normalColor;
    return Color::White();
}

/// The colour under the middle of `label`: the images of its ancestors and of the earlier
/// siblings (and their shown children) on the way up, over `scene` (what the world shows).
inline Color BackgroundOf(const Text& label, const Color& scene) {
    const Vector2 centre = label.rectTransform()->GetWorldRect().center();
    std::vector<const Image*> stack;  // top first
    std::vector<const Image*> level;
    auto collect = [&](auto&& self, const GameObject* go) -> void {
        if (Hidden(go)) return;
        if (const Image* img = go->GetComponent<Image>(); img && FillsItsRect(*img))
            if (const RectTransform* r = go->GetComponent<RectTransform>();
                r && r->ContainsScreenPoint(centre))
                level.push_back(img);
        for (Transform* c : go->transform()->children())
            if (!c->gameObject()->GetComponent<Text>()) self(self, c->gameObject());
    };
    const GameObject* node = label.gameObject();
    for (Transform* p = node->transform()->parent(); p; node = p->gameObject(), p = p->parent()) {
        level.clear();
        if (const Image* img = p->gameObject()->GetComponent<Image>(); img && FillsItsRect(*img))
            level.push_back(img);
        for (Transform* sib : p->children()) {
            if (sib->gameObject() == node) break;
            collect(collect, sib->gameObject());
        }
        stack.insert(stack.end(), level.rbegin(), level.rend());
    }
    Color c = scene;
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        const Color tint = NormalTint(*it);
        const Color& ic = (*it)->color;
        c = Over({ic.r * tint.r, ic.g * tint.g, ic.b * tint.b, ic.a * tint.a}, c);
    }
    return c;
}

/// The colours a label draws its text in: its own and every colour tag's.
inline std::vector<Color> TextColoursOf(const Text& label) {
    std::vector<Color> out{label.color};
    for (const ui::TextRun& run : label.Runs())
        if (run.color)
            out.push_back({run.color->r, run.color->g, run.color->b, run.color->a * label.color.a});
    return out;
}

/// The label's selectable (the nearest above it) is switched off: drawn dimmed on purpose.
inline bool UnderDisabledControl(const Text& label) {
    for (Transform* t = label.transform(); t; t = t->parent())
        if (const Selectable* s = t->gameObject()->GetComponent<Selectable>())
            return !s->IsInteractable();
    return false;
}

}  // namespace gw::testing
