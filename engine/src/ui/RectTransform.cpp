/*
 * Turns anchors, pivot, offset and size into rectangles and screen transforms. A Frame pairs a
 * rect, measured around the object's own pivot with y up, with the matrix that takes it to screen
 * pixels, where y runs down. Frames are built from the root of the hierarchy downwards, and the
 * first enabled canvas replaces what was built above it. The queries on RectTransform compute the
 * whole chain again through Frames at each call, so they follow any change to a parent at once, at
 * a cost that grows with depth.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

namespace gw {

GW_REGISTER_COMPONENT(RectTransform);

void RectTransform::Visit(FieldVisitor& v) {
    GW_FIELD(v, anchorMin);
    GW_FIELD(v, anchorMax);
    GW_FIELD(v, anchoredPosition);
    GW_FIELD(v, sizeDelta);
    GW_FIELD(v, pivot);
}

namespace ui {
namespace {

/// The screen as a y-up space in pixels.
Frame ScreenFrame() {
    Vector2 s = Screen::size();
    Frame f;
    f.toScreen = Affine2(1.f);
    // Flips y and shifts it by the screen height: on a screen 1080 high, y = 100 above the bottom
    // becomes 980 below the top.
    f.toScreen[1][1] = -1.f;
    f.toScreen[2] = glm::vec3(0, s.y, 1);
    f.rect = Rect(0, 0, s.x, s.y);
    return f;
}

const Canvas* EnabledCanvas(const GameObject* go) {
    const Canvas* c = go->GetComponent<Canvas>();
    return c && c->enabled() ? c : nullptr;
}

/// Frame of an object, built from the top of its hierarchy down; `inCanvas` tells whether a
/// canvas was passed (the first one met from the top is the root canvas).
Frame FrameDown(const GameObject* go, bool& inCanvas) {
    const Transform* parent = go->transform()->parent();
    Frame frame = parent ? FrameDown(parent->gameObject(), inCanvas) : ScreenFrame();
    // Reset at the root, where the recursion bottoms out, so the flag does not depend on what the
    // caller put in it.
    if (!parent) inCanvas = false;
    // A canvas nested in another one falls through and is laid out like any other rect.
    if (!inCanvas) {
        if (const Canvas* c = EnabledCanvas(go)) {
            inCanvas = true;
            return CanvasFrame(*c);
        }
    }
    // An object without a RectTransform hands its parent's frame on unchanged, so plain grouping
    // objects do not disturb the layout.
    if (const RectTransform* rt = go->GetComponent<RectTransform>()) frame = ChildFrame(frame, *rt);
    return frame;
}

}  // namespace

Frame CanvasFrame(const Canvas& canvas) {
    float scale = canvas.scaleFactor();
    Vector2 screen = Screen::size();
    // The canvas is measured in its own units: a 1920 x 1080 screen at scale 2 gives 960 x 540.
    Vector2 size = screen / scale;
    const RectTransform* rt = canvas.GetComponent<RectTransform>();
    Vector2 pivot = rt ? rt->pivot : Vector2(0.5f);
    Frame f;
    Affine2 flip(1.f);
    flip[1][1] = -1.f;
    flip[2] = glm::vec3(0, screen.y, 1);
    // Read from right to left: move the pivot to its place above the bottom-left corner, scale
    // units to pixels, then flip y. In the example with a centred pivot, the local origin goes to
    // (480, 270), then to (960, 540), the middle of the screen.
    f.toScreen = flip * Scaling(Vector2(scale)) * Translation(pivot * size);
    f.rect = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
    return f;
}

// The size is the span between the anchors plus sizeDelta. In a parent 400 wide, anchors 0 and 1
// with a sizeDelta of -20 give 380, and a centred pivot puts the left edge at -190. The offset
// plays no part, as the rect is relative to the pivot.
Rect ChildRect(const Rect& p, const RectTransform& child) {
    Vector2 a0 = p.min() + child.anchorMin * p.size();
    Vector2 a1 = p.min() + child.anchorMax * p.size();
    Vector2 size = (a1 - a0) + child.sizeDelta;
    return Rect(-child.pivot.x * size.x, -child.pivot.y * size.y, size.x, size.y);
}

Frame ChildFrame(const Frame& parent, const RectTransform& child) {
    const Rect& p = parent.rect;
    Vector2 a0 = p.min() + child.anchorMin * p.size();
    Vector2 a1 = p.min() + child.anchorMax * p.size();
    // The pivot also picks the reference point within the anchor span, from which anchoredPosition
    // is then counted.
    Vector2 pivotPos = a0 + (a1 - a0) * child.pivot + child.anchoredPosition;
    const Transform* t = child.transform();
    Vector3 scale = t->localScale();
    Quaternion q = t->localRotation();
    Frame f;
    if (q == Quaternion(1, 0, 0, 0) && scale.x == 1.f && scale.y == 1.f) {
        // Most widgets are neither turned nor scaled: the pivot's offset is all there is.
        f.toScreen = parent.toScreen * Translation(pivotPos);
    } else {
        // Just the turn in the screen plane is used, read from where the rotation sends the x
        // axis. Scaling comes first, then the turn, then the move, so both happen around the
        // pivot.
        Vector3 axis = q * Vector3(1, 0, 0);
        float angle = std::atan2(axis.y, axis.x) * math::kRad2Deg;
        f.toScreen = parent.toScreen *
                     (Translation(pivotPos) * Rotation(angle) * Scaling(Vector2(scale.x, scale.y)));
    }
    f.rect = ChildRect(p, child);
    return f;
}

Frame FrameOf(const GameObject* object) {
    if (!object) return ScreenFrame();
    bool inCanvas = false;
    return FrameDown(object, inCanvas);
}

GameObject* CreateWidget(std::string name, Transform* parent) {
    GameObject* go = CreateObject(std::move(name), parent);
    go->AddComponent<RectTransform>();
    return go;
}

}  // namespace ui

namespace {

/// The frame this rect is laid out in (its parent's), and its own.
void Frames(const RectTransform& rt, ui::Frame& parent, ui::Frame& own) {
    bool inCanvas = false;
    const Transform* up = rt.transform()->parent();
    parent = up ? ui::FrameDown(up->gameObject(), inCanvas) : ui::FrameOf(nullptr);
    // A root canvas ignores its parent: it covers the screen.
    const Canvas* c = ui::EnabledCanvas(rt.gameObject());
    // No enabled canvas was met above, so this one is the root canvas.
    if (c && !inCanvas) {
        own = ui::CanvasFrame(*c);
        parent = own;
        return;
    }
    own = ui::ChildFrame(parent, rt);
}

}  // namespace

ui::Rect RectTransform::rect() const {
    ui::Frame parent, own;
    Frames(*this, parent, own);
    return own.rect;
}

// Changes sizeDelta by the difference, which works for stretched anchors too: a rect 380 wide with
// a sizeDelta of -20 that is set to 300 ends at -100.
void RectTransform::SetSize(const Vector2& size) {
    Vector2 current = rect().size();
    sizeDelta += size - current;
}

void RectTransform::Stretch() {
    anchorMin = Vector2(0);
    anchorMax = Vector2(1);
    anchoredPosition = Vector2(0);
    sizeDelta = Vector2(0);
}

void RectTransform::Place(const Vector2& anchor, const Vector2& position, const Vector2& size) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

ui::Affine2 RectTransform::LocalToScreen() const {
    ui::Frame parent, own;
    Frames(*this, parent, own);
    return own.toScreen;
}

// The order in local space is bottom-left, top-left, top-right, bottom-right; the points
// themselves are in screen pixels.
std::array<Vector2, 4> RectTransform::GetWorldCorners() const {
    ui::Frame parent, own;
    Frames(*this, parent, own);
    const ui::Rect& r = own.rect;
    return {ui::Apply(own.toScreen, {r.xMin(), r.yMin()}),
            ui::Apply(own.toScreen, {r.xMin(), r.yMax()}),
            ui::Apply(own.toScreen, {r.xMax(), r.yMax()}),
            ui::Apply(own.toScreen, {r.xMax(), r.yMin()})};
}

// The upright box around the four corners, larger than the rect itself when that is turned. Since
// screen y runs down, its smallest y is the upper edge.
ui::Rect RectTransform::GetWorldRect() const {
    auto c = GetWorldCorners();
    Vector2 lo = c[0], hi = c[0];
    for (const Vector2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vector2 RectTransform::screenPosition() const {
    return ui::Apply(LocalToScreen(), Vector2(0));
}

// Takes the target and the current pivot into the parent's space and shifts the offset by their
// difference, so the anchors need not be considered.
void RectTransform::SetScreenPosition(const Vector2& screenPoint) {
    ui::Frame parent, own;
    Frames(*this, parent, own);
    // A parent scaled to zero has no inverse; the position then stays as it is.
    if (std::fabs(glm::determinant(parent.toScreen)) < 1e-12f) return;
    Vector2 target = ui::Apply(glm::inverse(parent.toScreen), screenPoint);
    Vector2 current = ui::Apply(glm::inverse(parent.toScreen), ui::Apply(own.toScreen, Vector2(0)));
    anchoredPosition += target - current;
}

// Leaves `local` untouched when it returns false.
bool RectTransform::ScreenToLocal(const Vector2& screenPoint, Vector2& local) const {
    ui::Affine2 m = LocalToScreen();
    if (std::fabs(glm::determinant(m)) < 1e-12f) return false;
    local = ui::Apply(glm::inverse(m), screenPoint);
    return true;
}

bool RectTransform::ContainsScreenPoint(const Vector2& screenPoint) const {
    ui::Frame parent, own;
    Frames(*this, parent, own);
    if (std::fabs(glm::determinant(own.toScreen)) < 1e-12f) return false;
    // Testing in local space handles turned and scaled rects without extra work. Points on the
    // edge count as inside.
    Vector2 p = ui::Apply(glm::inverse(own.toScreen), screenPoint);
    const ui::Rect& r = own.rect;
    return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

Vector2 RectTransform::ScreenDeltaToParent(const Vector2& screenDelta) const {
    ui::Frame parent, own;
    Frames(*this, parent, own);
    if (std::fabs(glm::determinant(parent.toScreen)) < 1e-12f) return Vector2(0);
    // A delta has no position, so the matrix's translation is left out. Under a canvas of scale 2
    // a screen move of (10, 10) becomes (5, -5) in the parent's y-up units.
    return ui::ApplyLinear(glm::inverse(parent.toScreen), screenDelta);
}

RectTransform* RectTransform::parentRect() const {
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
        // The rect is looked for before the canvas, so a canvas that has a RectTransform is itself
        // returned, while one without it ends the search.
        if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) return rt;
        if (t->gameObject()->GetComponent<Canvas>()) return nullptr;
    }
    return nullptr;
}

// The search begins at the object itself and takes the nearest canvas, enabled or not, whereas the
// frames consider enabled ones.
Canvas* RectTransform::canvas() const {
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) return c;
    return nullptr;
}

}  // namespace gw
