/*
 * Walks the object trees of the canvases whose sort order lies in a given range and gathers the
 * screen rects of what is shown on them. The keep-clear queries append from every matching canvas;
 * the top-window queries go through the list backwards and stop at the first canvas that yields
 * something. The overlap measure then tells how much a candidate rect collides with such a list.
 * The working lists are static per thread, so their storage is reused between calls.
 */
#include "game/ui/ScreenRoom.h"

#include <algorithm>
#include <string>

#include "engine/input/TouchControl.h"
#include "engine/input/TouchPad.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetTree.h"

namespace gw::screenroom {

namespace {

// The length test comes first because the unsigned subtraction would wrap for a name shorter than
// the tail.
bool EndsWith(const std::string& s, const char* tail) {
    const std::string t(tail);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// Depth first: an inactive object or a fully transparent group ends the walk there, so nothing
// beneath it is collected, whatever the children's own state.
void Walk(const GameObject* go, std::vector<ui::Rect>& out, bool texts) {
    if (!go->activeSelf()) return;
    if (const CanvasGroup* g = go->GetComponent<CanvasGroup>(); g && g->alpha <= 0.f) return;
    const RectTransform* rect = go->GetComponent<RectTransform>();
    if (rect) {
        const TouchControl* touch = go->GetComponent<TouchControl>();
        // A TouchPad is a touch control too but is left out, so its area does not count as taken.
        const bool control = (go->GetComponent<Selectable>() != nullptr) ||
                             (touch && touch->enabled() && !dynamic_cast<const TouchPad*>(touch));
        const Image* plate = EndsWith(go->name, "Plate") ? go->GetComponent<Image>() : nullptr;
        const Text* label = texts ? go->GetComponent<Text>() : nullptr;
        // Text that is empty or made of spaces alone does not count as written.
        const bool written =
            label && label->enabled() && label->text.find_first_not_of(' ') != std::string::npos;
        if (control || (plate && plate->enabled()) || written) {
            // The size test uses the rect before it grows; otherwise an empty one would still come
            // out as 6 by 6. A 100 by 40 rect at (10, 20) is stored as 106 by 46 at (7, 17).
            const ui::Rect r = rect->GetWorldRect();
            // A little room round each, so nothing ends up touching it.
            if (r.width > 0.5f && r.height > 0.5f)
                out.emplace_back(r.x - 3.f, r.y - 3.f, r.width + 6.f, r.height + 6.f);
        }
    }
    for (Transform* child : go->transform()->children()) Walk(child->gameObject(), out, texts);
}

void Collect(std::vector<ui::Rect>& out, int fromSortOrder, int belowSortOrder,
             const Canvas* except, bool texts) {
    static thread_local std::vector<Canvas*> canvases;  // kept: asked every frame
    ui::CollectCanvases(canvases);
    for (const Canvas* canvas : canvases) {
        // The lower bound is included and the upper is not: from 0 below 14 takes sort order 13
        // but not 14.
        if (canvas == except || canvas->sortOrder < fromSortOrder ||
            canvas->sortOrder >= belowSortOrder)
            continue;
        Walk(canvas->gameObject(), out, texts);
    }
}

}  // namespace

void CollectKeepClear(std::vector<ui::Rect>& out, int fromSortOrder, int belowSortOrder,
                      const Canvas* except) {
    Collect(out, fromSortOrder, belowSortOrder, except, false);
}

void CollectKeepClearWithText(std::vector<ui::Rect>& out, int fromSortOrder, int belowSortOrder,
                              const Canvas* except) {
    Collect(out, fromSortOrder, belowSortOrder, except, true);
}

void CollectTopWindowText(std::vector<ui::Rect>& out, int fromSortOrder, int belowSortOrder,
                          const Canvas* except) {
    static thread_local std::vector<Canvas*> canvases;
    ui::CollectCanvases(canvases);
    // The caller's list may already hold rects, so a canvas counts as showing something only when
    // the list grows past this size.
    const std::size_t before = out.size();
    // Drawn in order: the last one in range with something on it is in front.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const Canvas* canvas = *it;
        if (canvas == except || canvas->sortOrder < fromSortOrder ||
            canvas->sortOrder >= belowSortOrder)
            continue;
        Walk(canvas->gameObject(), out, true);
        if (out.size() > before) return;
    }
}

namespace {

// Keeps the biggest area found so far in `largest`, which the caller starts at zero size; on a tie
// the first one found stays.
void LargestImage(const GameObject* go, ui::Rect& largest) {
    if (!go->activeSelf()) return;
    if (const CanvasGroup* g = go->GetComponent<CanvasGroup>(); g && g->alpha <= 0.f) return;
    // Opaque only: a dimming backdrop over the whole screen is no frame.
    if (const Image* image = go->GetComponent<Image>();
        image && image->enabled() && image->color.a >= 0.99f)
        if (const RectTransform* rect = go->GetComponent<RectTransform>()) {
            const ui::Rect r = rect->GetWorldRect();
            if (r.width * r.height > largest.width * largest.height) largest = r;
        }
    for (Transform* child : go->transform()->children()) LargestImage(child->gameObject(), largest);
}

}  // namespace

// Controls or label plates decide which canvas is in front; text alone does not, unlike in
// CollectTopWindowText, so the two can settle on different canvases. Once a canvas is chosen the
// search ends, even if it has no opaque image and the frame stays empty.
ui::Rect TopWindowFrame(int fromSortOrder, int belowSortOrder, const Canvas* except) {
    static thread_local std::vector<Canvas*> canvases;
    static thread_local std::vector<ui::Rect> controls;
    ui::CollectCanvases(canvases);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const Canvas* canvas = *it;
        if (canvas == except || canvas->sortOrder < fromSortOrder ||
            canvas->sortOrder >= belowSortOrder)
            continue;
        controls.clear();
        Walk(canvas->gameObject(), controls, false);
        if (controls.empty()) continue;
        ui::Rect frame(0, 0, 0, 0);
        LargestImage(canvas->gameObject(), frame);
        return frame;
    }
    return ui::Rect(0, 0, 0, 0);
}

// Sums the overlap with each rect separately, so area shared by several counts more than once: a
// 10 by 10 rect fully covered by two others gives 200. Rects that only touch add nothing.
float OverlapArea(const ui::Rect& a, const std::vector<ui::Rect>& rects) {
    float area = 0.f;
    for (const ui::Rect& b : rects) {
        const float w = std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin());
        const float h = std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin());
        if (w > 0.f && h > 0.f) area += w * h;
    }
    return area;
}

}  // namespace gw::screenroom
