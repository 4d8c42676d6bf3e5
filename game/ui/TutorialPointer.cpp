#include "game/ui/TutorialPointer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ScreenRoom.h"

namespace gw {

namespace {

// Puts `part` on the rect from `lo` to `hi` in its parent's local space (origin at the
// parent's middle, y up).
void Span(RectTransform* part, Vector2 lo, Vector2 hi) {
    if (!part) return;
    part->anchorMin = part->anchorMax = Vector2(0.5f, 0.5f);
    part->pivot = Vector2(0.f, 0.f);
    part->anchoredPosition = lo;
    part->sizeDelta = Vector2(std::max(0.f, hi.x - lo.x), std::max(0.f, hi.y - lo.y));
}

}  // namespace

void TutorialPointer::Visit(FieldVisitor& v) {
    GW_FIELD(v, overlay);
    GW_FIELD(v, pointerButton);
    GW_FIELD(v, pointerRect);
    GW_FIELD(v, animator);
    GW_FIELD(v, dimParts);
    GW_FIELD(v, frame);
    GW_FIELD(v, caption);
    GW_FIELD(v, pulseSpeed);
    GW_FIELD(v, pulseAmount);
    GW_FIELD(v, margin);
}

void TutorialPointer::Awake() {
    if (Button* b = pointerButton.Get()) b->onClick.AddListener(this, [this] { OnPointerClick(); });
    SetShown(false, true);
}

void TutorialPointer::Update() {
    // The border pulses while it waits for its click; unscaled, so a paused game still shows it.
    if (!IsShown()) return;
    pulseTime_ += Time::unscaledDeltaTime();
    gap_ = pulseAmount * 0.5f * (1.f - std::cos(pulseTime_ * pulseSpeed * 2.f * 3.14159265f));
    Layout();
}

void TutorialPointer::Layout() {
    RectTransform* hole = pointerRect.Get();
    CanvasGroup* group = overlay.Get();
    RectTransform* area = group ? group->GetComponent<RectTransform>() : nullptr;
    if (!hole || !area) return;
    // The hole follows its target (a layout may move it as the window changes).
    if (RectTransform* target = target_.Get()) {
        const ui::Rect r = target->GetWorldRect();
        Vector2 lo, hi;
        if (area->ScreenToLocal(Vector2(r.x, r.yMax()), lo) &&
            area->ScreenToLocal(Vector2(r.xMax(), r.y), hi)) {
            Vector2 centre = (lo + hi) * 0.5f;
            const float side = std::min(minSide_, kTouchSide);
            Vector2 size(std::max(hi.x - lo.x + 2 * margin, side),
                         std::max(hi.y - lo.y + 2 * margin, side));
            Span(hole, centre - size * 0.5f, centre + size * 0.5f);
        }
    }
    const ui::Rect full = area->rect();
    const Vector2 lo = hole->anchoredPosition;
    const Vector2 hi = lo + hole->sizeDelta;
    const Vector2 fullLo(full.xMin(), full.yMin());
    const Vector2 fullHi(full.xMax(), full.yMax());
    if (dimParts.size() >= 4) {
        Span(dimParts[0].Get(), Vector2(fullLo.x, hi.y), fullHi);               // above
        Span(dimParts[1].Get(), fullLo, Vector2(fullHi.x, lo.y));               // below
        Span(dimParts[2].Get(), Vector2(fullLo.x, lo.y), Vector2(lo.x, hi.y));  // left
        Span(dimParts[3].Get(), Vector2(hi.x, lo.y), Vector2(fullHi.x, hi.y));  // right
    }
    // The border's children stretch over it and draw a band round its edge, outside the hole.
    if (RectTransform* border = frame.Get()) {
        const Vector2 out(4.f + gap_, 4.f + gap_);
        Span(border, lo - out - Vector2(10.f, 10.f), hi + out + Vector2(10.f, 10.f));
    }
    // The caption goes below the hole, else above, left or right of it: the first place on
    // the screen that covers no text or control (below when none is free).
    RectTransform* plate = caption.Get();
    const bool moved = std::fabs(lo.x - captionFor_[0].x) + std::fabs(lo.y - captionFor_[0].y) +
                           std::fabs(hi.x - captionFor_[1].x) + std::fabs(hi.y - captionFor_[1].y) >
                       0.5f;
    if (plate && moved) {
        captionFor_[0] = lo;
        captionFor_[1] = hi;
        const Vector2 size = plate->sizeDelta;
        const float room = pulseAmount + 24.f;
        const float midX = (lo.x + hi.x) * 0.5f - size.x * 0.5f,
                    midY = (lo.y + hi.y) * 0.5f - size.y * 0.5f;
        const Vector2 spots[] = {{midX, lo.y - room - size.y},
                                 {midX, hi.y + room},
                                 {lo.x - room - size.x, midY},
                                 {hi.x + room, midY}};
        const Canvas* own = GetComponent<Canvas>();
        const float scale = own ? own->scaleFactor() : 1.f;
        const ui::Affine2 toScreen = area->LocalToScreen();
        keepClear_.clear();
        screenroom::CollectKeepClearWithText(keepClear_, std::numeric_limits<int>::min(),
                                             own ? own->sortOrder : 35, own);
        Vector2 chosen(-1e9f, 0);
        for (const Vector2& spot : spots) {
            Vector2 p(std::clamp(spot.x, fullLo.x + 8.f, fullHi.x - 8.f - size.x),
                      std::clamp(spot.y, fullLo.y + 8.f, fullHi.y - 8.f - size.y));
            // Clamped onto the hole: not this side.
            if (p.x < hi.x && lo.x < p.x + size.x && p.y < hi.y && lo.y < p.y + size.y) continue;
            const Vector2 a = ui::Apply(toScreen, p), b = ui::Apply(toScreen, p + size);
            const ui::Rect onScreen(std::min(a.x, b.x), std::min(a.y, b.y), size.x * scale,
                                    size.y * scale);
            if (chosen.x < -1e8f) chosen = p;  // the first side that fits, in case none is free
            if (screenroom::OverlapArea(onScreen, keepClear_) <= 0.f) {
                chosen = p;
                break;
            }
        }
        if (chosen.x < -1e8f) chosen = Vector2(midX, lo.y - room - size.y);
        Span(plate, chosen, chosen + size);
    }
}

void TutorialPointer::PointAt(std::function<void()> action, RectTransform* rect, float sizeDelta) {
    SetShown(true, true);
    target_ = Ref<RectTransform>(rect);
    minSide_ = sizeDelta;
    if (RectTransform* hole = pointerRect.Get(); hole && !rect) {
        // Nothing to point at: a hole of the asked size in the middle.
        Span(hole, Vector2(-sizeDelta * 0.5f, -sizeDelta * 0.5f),
             Vector2(sizeDelta * 0.5f, sizeDelta * 0.5f));
    }
    Layout();
    pendingAction_ = std::move(action);
}

void TutorialPointer::SetShown(bool isActive, bool showBtn) {
    if (Button* b = pointerButton.Get()) b->gameObject()->SetActive(showBtn);
    if (CanvasGroup* group = overlay.Get()) group->SetShown(isActive);
    // Without a button (only dimming) there is no target to frame.
    if (RectTransform* border = frame.Get()) border->gameObject()->SetActive(showBtn);
    if (RectTransform* plate = caption.Get()) plate->gameObject()->SetActive(showBtn);
    if (!isActive) return;
    pulseTime_ = 0.f;
    gap_ = 0.f;
    captionFor_[0] = captionFor_[1] = Vector2(-1e9f, -1e9f);
    if (!showBtn) {
        // Dimmed all over: the hole closes.
        target_ = Ref<RectTransform>();
        if (RectTransform* hole = pointerRect.Get()) Span(hole, Vector2(0, 0), Vector2(0, 0));
        Layout();
    }
    if (Animator* a = animator.Get()) a->SetTrigger("ClickBtn");
}

bool TutorialPointer::IsShown() const {
    const CanvasGroup* group = overlay.Get();
    return group && group->IsShown();
}

void TutorialPointer::OnPointerClick() {
    // Taken out first: the action may point at the next control at once.
    std::function<void()> action = std::move(pendingAction_);
    pendingAction_ = nullptr;
    SetShown(false, true);
    if (action) action();
}

GW_REGISTER_COMPONENT(TutorialPointer);

}  // namespace gw
