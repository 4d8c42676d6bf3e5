#pragma once
// A value between minValue and maxValue, set by pressing or dragging along its rect (or its
// handle's parent rect when it has a handle), or from code. It keeps its fill and handle
// rects in step with the value so the renderer just draws them.
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace gw {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Selectable {
    GW_COMPONENT(Slider)
public:
    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    /// Stretched from the start to the value (its anchors are set along the slider's axis).
    Ref<RectTransform> fillRect;
    /// Placed at the value (its anchors are set to the value's point on the axis).
    Ref<RectTransform> handleRect;
    ui::Event<float> onValueChanged;

    void Visit(FieldVisitor& v) override;

    float value() const { return value_; }
    /// Clamps (and rounds with wholeNumbers); raises onValueChanged when the value changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// The value as a fraction 0..1 of the range.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(const ui::PointerEvent& e) override;
    void OnDrag(const ui::PointerEvent& e) override;

protected:
    void Awake() override;

private:
    void Set(float value, bool notify);
    float Clean(float value) const;
    void UpdateVisuals();
    void SetFromPointer(const Vector2& screenPoint);
    float value_ = 0.f;
};

}  // namespace gw
