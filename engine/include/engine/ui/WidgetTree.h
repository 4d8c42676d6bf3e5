#pragma once
// A read-only walk of everything the UI shows, in draw order, with resolved screen geometry:
// what the renderer draws each frame and what hit tests search (from the back).
#include <array>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Rect.h"

namespace gw {

class Canvas;
class Graphic;
class RectTransform;

namespace ui {

struct WidgetView {
    GameObject* object = nullptr;
    /// Null for an object without one (it takes its parent's rect).
    RectTransform* rectTransform = nullptr;
    /// The root (or overriding nested) canvas the widget is sorted with.
    Canvas* canvas = nullptr;
    /// Its Graphic, when it has one (drawn only while enabled).
    Graphic* graphic = nullptr;
    /// Local space (canvas units, y up, origin at the pivot) to screen pixels (y down).
    Affine2 localToScreen{1.f};
    /// The rect in local space.
    Rect localRect;
    /// Corners on screen: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> corners{};
    /// Bounding box of the corners on screen.
    Rect screenRect;
    /// Screen pixels per canvas unit, including the widgets' own scales (font sizes).
    float pixelScale = 1.f;
    /// Product of every canvas group's alpha above and at it (always above 0 here).
    float alpha = 1.f;
    /// Every group above allows interaction.
    bool groupsInteractable = true;
    /// Every group above blocks raycasts.
    bool groupsBlockRaycasts = true;
    /// Takes pointer hits: a graphic, enabled, raycastTarget, groups blocking.
    bool raycastTarget = false;
    /// Depth below its canvas (the canvas object is 0).
    int depth = 0;

    bool Contains(const Vector2& screenPoint) const;
};

/// Every active widget under an active root canvas whose alpha is above 0, in draw order
/// (see Canvas.h), layouts rebuilt first. Objects under a group with alpha 0 are left out.
/// `out` is cleared first; reuse it between frames. The tree is walked again only when the
/// hierarchy, the screen or a widget's rect, scale, turn, group, hit flag or canvas changed
/// since the last call; otherwise the last walk's views are handed out again.
void CollectWidgets(std::vector<WidgetView>& out);
/// The same list without a copy, valid until the next change of the UI or call here.
const std::vector<WidgetView>& CurrentWidgets();
/// Rebuilds every active layout group, parents before children, unless nothing they arrange
/// from (rects, layout elements, group settings, canvases, the screen) changed since the
/// last rebuild.
void RebuildLayouts();
/// Active root canvases in draw order.
void CollectCanvases(std::vector<Canvas*>& out);

}  // namespace ui
}  // namespace gw
