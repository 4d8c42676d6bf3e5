/*
 * Animates single properties of UI components from their current value to a target value. Each
 * public function supplies a getter and a setter to PropertyTween, which builds the start and
 * update callbacks for Custom. Both callbacks hold a Ref to the component and do nothing once it
 * is gone.
 */
#include "engine/ui/UITween.h"

#include <memory>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace gw::tween {

namespace {

/// A tween of one property of T: `get` reads the start value when the tween starts,
/// `set` writes the interpolated value while the target lives.
template <class T, class V, class Get, class Set>
TweenHandle PropertyTween(T* target, V to, float duration, Get get, Set set) {
    if (!target) return TweenHandle();
    Ref<T> ref(target);
    // Shared because the two callbacks are separate objects: one stores the start value, the other
    // reads it.
    auto from = std::make_shared<V>(get(*target));
    return Custom(
        target, duration,
        [ref, from, to, set](float t) {
            // Fading from 1 to 0, t = 0.25 writes 0.75.
            if (T* obj = ref.Get()) set(*obj, *from + (to - *from) * t);
        },
        [ref, from, get] {
            // Read again at the start, since the property may have moved after the tween was
            // created.
            if (T* obj = ref.Get()) *from = get(*obj);
        });
}

}  // namespace

TweenHandle Fade(CanvasGroup* group, float to, float duration) {
    return PropertyTween(
        group, to, duration, [](CanvasGroup& g) { return g.alpha; },
        [](CanvasGroup& g, float v) { g.alpha = v; });
}

TweenHandle AnchorMove(RectTransform* rect, const Vector2& to, float duration) {
    return PropertyTween(
        rect, to, duration, [](RectTransform& r) { return r.anchoredPosition; },
        [](RectTransform& r, Vector2 v) { r.anchoredPosition = v; });
}

TweenHandle AnchorMoveAxis(RectTransform* rect, int axis, float to, float duration) {
    // Values other than 1 mean x, so the index stays within the vector.
    const int a = axis == 1 ? 1 : 0;
    return PropertyTween(
        rect, to, duration, [a](RectTransform& r) { return r.anchoredPosition[a]; },
        [a](RectTransform& r, float v) { r.anchoredPosition[a] = v; });
}

TweenHandle SizeDelta(RectTransform* rect, const Vector2& to, float duration) {
    return PropertyTween(
        rect, to, duration, [](RectTransform& r) { return r.sizeDelta; },
        [](RectTransform& r, Vector2 v) { r.sizeDelta = v; });
}

TweenHandle FillAmount(Image* image, float to, float duration) {
    return PropertyTween(
        image, to, duration, [](Image& i) { return i.fillAmount; },
        [](Image& i, float v) { i.fillAmount = v; });
}

}  // namespace gw::tween
