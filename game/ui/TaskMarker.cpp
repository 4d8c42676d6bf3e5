#include "game/ui/TaskMarker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/ui/DefenseHud.h"
#include "game/ui/MarkerPool.h"
#include "game/ui/ScreenRoom.h"

namespace gw {

void TaskMarker::Visit(FieldVisitor& v) {
    GW_FIELD(v, group);
    GW_FIELD(v, markerRect);
}

void TaskMarker::Awake() {
    if (!group) group = Ref<CanvasGroup>(GetComponent<CanvasGroup>());
    if (!markerRect) markerRect = Ref<RectTransform>(GetComponent<RectTransform>());
    viewCamera_ = Ref<Camera>(Camera::main());
    Vector2 canvasSize = Screen::size();
    if (RectTransform* rect = markerRect.Get())
        if (Canvas* canvas = rect->canvas())
            if (Canvas* root = canvas->rootCanvas()) canvasSize = root->size();
    usableWidth = canvasSize.x - kEdgeMargin;
    usableHeight = canvasSize.y - kEdgeMargin;
}

void TaskMarker::SetActive(bool value) {
    active_ = value;
    if (CanvasGroup* g = group.Get()) g->alpha = value ? 1.f : 0.f;
    Log(gameObject()->name + "  " + (value ? "True" : "False"));
}

void TaskMarker::SetTarget(Transform* target) {
    target_ = Ref<Transform>(target);
}

void TaskMarker::SetViewCamera(Camera* camera) {
    viewCamera_ = Ref<Camera>(camera);
}

static float Sign(float v) {
    return v > 0.f ? 1.f : (v < 0.f ? -1.f : 0.f);
}

Vector2 TaskMarker::Placement(const Vector3& viewPoint, float width, float height) {
    const float s = viewPoint.z > 0.f ? 1.f : -1.f;
    const float cx = (viewPoint.x - 0.5f) * s;
    const float cy = (viewPoint.y - 0.5f) * s;
    const float length = std::sqrt(cx * cx + cy * cy);
    const float nx = length > 1e-5f ? cx / length : 0.f;
    const float ny = length > 1e-5f ? cy / length : 0.f;
    const bool xOut = cx > 0.5f || cx < -0.5f;
    const bool yOut = cy > 0.5f || cy < -0.5f;
    if (!xOut && !yOut && viewPoint.z > 0.f) return {cx * width, cy * height};
    // A target exactly behind the camera has no direction at all: the bottom edge's middle
    // says "turn around" without pretending to know a side.
    if (nx == 0.f && ny == 0.f) return {0.f, -0.5f * height};
    bool side;
    if (xOut && !yOut)
        side = true;
    else if (yOut && !xOut)
        side = false;
    else
        side = std::fabs(cx) > std::fabs(cy);
    if (side) return {Sign(cx) * 0.5f * width, Sign(cy) * std::fabs(ny / nx) * 0.5f * height};
    return {Sign(cx) * std::fabs(nx / ny) * 0.5f * width, Sign(cy) * 0.5f * height};
}

Vector2 TaskMarker::KeepClear(const Vector2& placed, const Vector2& size, float width, float height,
                              const std::vector<ui::Rect>& keepClear) {
    auto clear = [&](const Vector2& p) {
        const ui::Rect r(p.x - size.x * 0.5f, p.y - size.y * 0.5f, size.x, size.y);
        return screenroom::OverlapArea(r, keepClear) <= 0.f;
    };
    if (clear(placed)) return placed;
    const float hw = width * 0.5f, hh = height * 0.5f;
    const float step = std::max(8.f, std::min(size.x, size.y) * 0.25f);
    const int rings = static_cast<int>(std::max(width, height) / step) + 1;
    // Rings of points round the placed one, nearest first; the first ring with a clear
    // point gives the nearest clear point to within a step.
    for (int ring = 1; ring <= rings; ++ring) {
        Vector2 best = placed;
        float bestDistance = std::numeric_limits<float>::max();
        for (int i = -ring; i <= ring; ++i)
            for (int j = -ring; j <= ring; ++j) {
                if (std::abs(i) != ring && std::abs(j) != ring) continue;
                const Vector2 p(std::clamp(placed.x + i * step, -hw, hw),
                                std::clamp(placed.y + j * step, -hh, hh));
                const float d = std::hypot(p.x - placed.x, p.y - placed.y);
                if (d < bestDistance && clear(p)) {
                    best = p;
                    bestDistance = d;
                }
            }
        if (bestDistance < std::numeric_limits<float>::max()) return best;
    }
    return placed;
}

void TaskMarker::LateUpdate() {
    CanvasGroup* g = group.Get();
    // The day's tasks are not the night's: while the defense or the escort drone has the
    // view, the markers of the day (a tool to take up, a survivor to see to) wait hidden.
    // So they do while a screen in the world holds them back.
    const DefenseHud* night = DefenseHud::Existing();
    const MarkerPool* pool = MarkerPool::Existing();
    if (!active_ || (night && night->IsVisible()) || (pool && pool->HeldBack())) {
        if (g) g->alpha = 0.f;
        return;
    }
    if (g) g->alpha = 1.f;
    Transform* target = target_.Get();
    Camera* camera = viewCamera_.Get();
    if (!camera) camera = Camera::main(), viewCamera_ = Ref<Camera>(camera);
    RectTransform* rect = markerRect.Get();
    if (!target || !camera || !rect) return;
    // The usable area follows the window (it may be resized while the marker shows).
    Canvas* root = rect->canvas() ? rect->canvas()->rootCanvas() : nullptr;
    const Vector2 canvasSize = root ? root->size() : Screen::size();
    usableWidth = canvasSize.x - kEdgeMargin;
    usableHeight = canvasSize.y - kEdgeMargin;
    const Vector3 view = camera->WorldToViewportPoint(target->position());
    const Vector2 placed = Placement(view, usableWidth, usableHeight);
    // Never under a HUD control or label: moved to the nearest clear point.
    keepClear_.clear();
    screenroom::CollectKeepClear(keepClear_, std::numeric_limits<int>::min(),
                                 screenroom::kWindowLayer, root);
    const float scale = root ? root->scaleFactor() : 1.f;
    const Vector2 screen = Screen::size();
    for (ui::Rect& r : keepClear_)
        r = ui::Rect((r.x - screen.x * 0.5f) / scale, (screen.y * 0.5f - r.yMax()) / scale,
                     r.width / scale, r.height / scale);
    rect->anchoredPosition = KeepClear(placed, rect->size(), usableWidth, usableHeight, keepClear_);
}

GW_REGISTER_COMPONENT(TaskMarker);

}  // namespace gw
