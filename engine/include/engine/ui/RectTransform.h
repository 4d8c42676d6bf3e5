#pragma once
// Where a widget sits: a rectangle placed inside its parent's rectangle by anchors, pivot,
// anchored position and size. Scale and rotation come from the object's Transform (local
// scale x/y and the rotation about z), so the ordinary scale and rotate tweens work on widgets.
//
// Local space is in canvas units, y up, origin at the pivot. The anchors are fractions of the
// parent rect (0,0 bottom-left, 1,1 top-right); the anchored position is the pivot's offset
// from the anchor point; the size is the anchor box's size plus sizeDelta. An object under a
// canvas without a RectTransform is transparent to layout: its children are placed in its
// parent's rect.
#include <array>

#include "engine/core/GameObject.h"
#include "engine/ui/Rect.h"

namespace gw {

class Canvas;

class RectTransform final : public Component {
    GW_COMPONENT(RectTransform)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
    Vector2 pivot{0.5f, 0.5f};

    void Visit(FieldVisitor& v) override;

    /// The rect in local space (origin at the pivot), resolved against the parent's rect.
    ui::Rect rect() const;
    Vector2 size() const { return rect().size(); }
    /// Sets sizeDelta so the rect has this size under the current anchors.
    void SetSize(const Vector2& size);
    /// Stretches over the whole parent rect (anchors 0..1, no offsets).
    void Stretch();
    /// Fixed-size rect anchored at one point of the parent (anchorMin = anchorMax = anchor).
    void Place(const Vector2& anchor, const Vector2& position, const Vector2& size);

    /// Local space to screen pixels (y down), through every parent and the canvas scale.
    ui::Affine2 LocalToScreen() const;
    /// The four corners on screen: bottom-left, top-left, top-right, bottom-right of the rect.
    std::array<Vector2, 4> GetWorldCorners() const;
    /// Screen-space bounding box of the corners (pixels, y down). For an unrotated widget
    /// of a screen canvas this is exactly where it is drawn.
    ui::Rect GetWorldRect() const;
    /// The pivot's screen position.
    Vector2 screenPosition() const;
    /// Moves the widget (by its anchored position) so its pivot lands on a screen point.
    void SetScreenPosition(const Vector2& screenPoint);
    /// Screen point to local space; false when the widget is collapsed (zero scale).
    bool ScreenToLocal(const Vector2& screenPoint, Vector2& local) const;
    bool ContainsScreenPoint(const Vector2& screenPoint) const;
    /// A screen-space movement expressed in the parent's space, the space of
    /// anchoredPosition: dragging a widget by `delta` pixels is anchoredPosition += this.
    Vector2 ScreenDeltaToParent(const Vector2& screenDelta) const;

    /// Nearest RectTransform above this one (null under a canvas root or outside any).
    RectTransform* parentRect() const;
    /// Nearest canvas at or above this object.
    Canvas* canvas() const;
};

namespace ui {

/// A space and the rect inside it: what a child is laid out against.
struct Frame {
    Affine2 toScreen{1.f};
    Rect rect;
};

/// The frame of an object: its own RectTransform's rect, a root canvas's screen-filling rect,
/// or (for objects without either) its parent's frame; the screen itself at the top.
Frame FrameOf(const GameObject* object);
/// The frame of a child RectTransform inside its parent frame.
Frame ChildFrame(const Frame& parent, const RectTransform& child);
/// Only the rect of that frame: a child's size needs nothing but its parent's rect.
Rect ChildRect(const Rect& parent, const RectTransform& child);
/// The frame of a root canvas: the whole screen in canvas units.
Frame CanvasFrame(const Canvas& canvas);

/// Convenience for code-built screens: a GameObject with a RectTransform.
GameObject* CreateWidget(std::string name, Transform* parent = nullptr);

}  // namespace ui
}  // namespace gw
