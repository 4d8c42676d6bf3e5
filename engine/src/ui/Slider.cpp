/*
 * Keeps a number within a range and shows it by moving the anchors of a fill and a handle. Pointer
 * input becomes a fraction of the track, then a value, and ends in Set, as do values set from
 * code. Set cleans the value, updates the visuals and only then tells listeners.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace gw {

GW_REGISTER_COMPONENT(Slider);

void Slider::Visit(FieldVisitor& v) {
    Selectable::Visit(v);
    GW_FIELD(v, minValue);
    GW_FIELD(v, maxValue);
    GW_FIELD(v, wholeNumbers);
    GW_FIELD(v, direction);
    ::gw::Visit(v, "value", value_);
    GW_FIELD(v, fillRect);
    GW_FIELD(v, handleRect);
}

void Slider::Awake() {
    value_ = Clean(value_);
    UpdateVisuals();
}

float Slider::Clean(float v) const {
    // The bounds may be given in reverse, and std::clamp needs the lower one first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through the clamp, so it and the infinities become the lower bound.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    float cleaned = Clean(v);
    // The visuals are still refreshed, since the range or direction may have changed around an
    // unchanged value; listeners hear nothing.
    if (cleaned == value_) {
        UpdateVisuals();
        return;
    }
    value_ = cleaned;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // Equal bounds leave no span to divide by.
    if (minValue == maxValue) return 0.f;
    return math::InverseLerp(minValue, maxValue, value_);
}

void Slider::SetNormalizedValue(float t) { SetValue(math::Lerp(minValue, maxValue, t)); }

void Slider::UpdateVisuals() {
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    float t = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        // With t = 0.3 a reversed fill spans 0.7 to 1, a normal one 0 to 0.3.
        fill->anchorMin[axis] = reverse ? 1.f - t : 0.f;
        fill->anchorMax[axis] = reverse ? 1.f : t;
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin[axis] = handle->anchorMax[axis] = reverse ? 1.f - t : t;
    }
}

void Slider::SetFromPointer(const Vector2& screenPoint) {
    // The handle (or fill) moves inside its parent: that rect is the track.
    RectTransform* track = nullptr;
    if (RectTransform* h = handleRect.Get()) track = h->parentRect();
    if (!track)
        if (RectTransform* f = fillRect.Get()) track = f->parentRect();
    if (!track) track = GetComponent<RectTransform>();
    if (!track) return;
    Vector2 local;
    if (!track->ScreenToLocal(screenPoint, local)) return;
    ui::Rect r = track->rect();
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    float t = vertical ? math::InverseLerp(r.yMin(), r.yMax(), local.y)
                       : math::InverseLerp(r.xMin(), r.xMax(), local.x);
    // Mirrors UpdateVisuals: a press at 0.7 of a right-to-left track gives 0.3, which draws the
    // handle at 0.7 again.
    if (reverse) t = 1.f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const ui::PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const ui::PointerEvent& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace gw
