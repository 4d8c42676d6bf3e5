#pragma once
// Base of the controls a pointer operates (Button, Toggle, Slider): the interactable flag,
// the tint colours for drawing, and the pressed state.
#include "engine/core/GameObject.h"
#include "engine/ui/Pointer.h"

namespace gw {

class Graphic;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    void Visit(FieldVisitor& v);
};

class Selectable : public Component, public ui::PointerHandler {
public:
    bool interactable = true;
    ColorBlock colors;
    /// What the tint applies to; its own object's Graphic when not set.
    Ref<Graphic> targetGraphic;

    void Visit(FieldVisitor& v) override;

    /// Its own flag and every canvas group above it allow interaction.
    bool IsInteractable() const;
    /// A pointer went down on it and is still held (for drawing).
    bool isPressed() const { return pressed_; }
    /// The tint for drawing its target graphic now: disabled, pressed or normal.
    Color CurrentTint() const;
    Graphic* graphic() const;

    void OnPointerDown(const ui::PointerEvent& e) override;
    void OnPointerUp(const ui::PointerEvent& e) override;

protected:
    void OnDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

namespace ui {

/// How strongly the labels and icons inside a switched-off control are drawn.
inline constexpr float kDisabledContentAlpha = 0.45f;

/// The tint of a graphic that lies inside a control without being the control's own
/// graphic (a button's label or icon): dimmed while the nearest control above it is switched
/// off, so a disabled button reads disabled as a whole; white otherwise.
Color ContentTint(const Graphic& graphic);

}  // namespace ui
}  // namespace gw
