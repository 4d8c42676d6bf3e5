#pragma once
// Pointer input for widgets: the mouse, every finger and automation clicks all go through the
// same hit test.
//
// PointerDown(p) finds the topmost raycast target under p (see RaycastAt), then walks up from
// that object to the first object with a component that is a PointerHandler (Button, Toggle,
// Slider, the touch controls, game components). Every enabled handler on that object takes the
// pointer: each gets OnPointerDown now, OnDrag on every move and OnPointerUp on release,
// wherever the pointer goes meanwhile. OnPointerClick follows the up when the pointer is
// released over the same object. Handlers that AcceptsSwipeIn() also take a pointer that went
// down elsewhere and moves onto them (they get OnPointerDown with swipedIn set, then drags and
// the up), while the first object's handlers keep the pointer too.
#include <vector>

#include "engine/core/GameObject.h"

namespace gw {

class Graphic;

namespace ui {

constexpr int kMousePointer = -1;
constexpr int kAutomationPointer = -2;
// Fingers use their own ids, 0 and up.

struct PointerEvent {
    int pointerId = kMousePointer;
    /// Screen pixels, y down.
    Vector2 position{0};
    /// Movement since the pointer's previous event (screen pixels, y down).
    Vector2 delta{0};
    Vector2 pressPosition{0};
    /// OnPointerDown of a handler the pointer moved onto after going down elsewhere.
    bool swipedIn = false;
};

/// Mixed into components that take pointer input.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual bool AcceptsSwipeIn() const { return false; }
};

/// The topmost graphic under a screen point that takes raycasts: active, enabled,
/// raycastTarget, every canvas group above it with alpha above 0 and blocking raycasts, the
/// point inside its rect. Null when none.
Graphic* RaycastAt(const Vector2& screenPoint);
/// Every such graphic under the point, topmost first.
void RaycastAll(const Vector2& screenPoint, std::vector<Graphic*>& hits);
/// The component that would take a pointer going down on this object: the first
/// PointerHandler at or above it (its object's other handlers take it as well). Null when none.
Component* HandlerFor(GameObject* object);
/// HandlerFor(RaycastAt(p)).
Component* HandlerAt(const Vector2& screenPoint);

/// A pointer goes down. True when it landed on the UI (some raycast target was hit), so the
/// game should not also treat it as a world click.
bool PointerDown(const Vector2& screenPoint, int pointerId = kMousePointer);
/// A pointer moves; drags reach the handlers holding it. Moves of a pointer that is not
/// down are remembered for IsPointerOverUI.
void PointerMove(const Vector2& screenPoint, int pointerId = kMousePointer);
void PointerUp(const Vector2& screenPoint, int pointerId = kMousePointer);
/// Releases every pointer at its last position (focus loss, scene change).
void ReleaseAllPointers();
bool IsPointerDown(int pointerId = kMousePointer);
/// True when the pointer's last position is over a raycast target.
bool IsPointerOverUI(int pointerId = kMousePointer);
/// True while some pointer is held by this handler.
bool IsHeldByPointer(const Component* handler);

}  // namespace ui
}  // namespace gw
