#pragma once
// The tutorial pointer: dims the whole screen except a hole over one target, frames the hole
// with a pulsing border outside it (so the target's own label stays clear and undimmed) and
// names the press beside it; an overlay blocks every other control, and clicking the target
// runs the pending action. At most one action waits; a new PointAt replaces it.
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Rect.h"
#include "game/core/SceneSingleton.h"

namespace gw {

class Animator;
class Button;
class CanvasGroup;
class RectTransform;

class TutorialPointer final : public Component, public SceneSingleton<TutorialPointer> {
    GW_COMPONENT(TutorialPointer)
public:
    // Scene settings.
    Ref<CanvasGroup> overlay;
    Ref<Button> pointerButton;
    /// The hole over the target (the pointer button fills it).
    Ref<RectTransform> pointerRect;
    Ref<Animator> animator;
    /// The dimmed parts around the hole: above, below, left and right of it.
    std::vector<Ref<RectTransform>> dimParts;
    /// The border round the hole; it pulses outward, never over the hole.
    Ref<RectTransform> frame;
    /// The "tap here" plate, put below the hole, or above it near the bottom edge.
    Ref<RectTransform> caption;
    float pulseSpeed = 1.5f;
    /// How far the border swings out from the hole, in canvas units.
    float pulseAmount = 14.f;
    /// Room between the target and the hole's edge, in canvas units.
    float margin = 8.f;
    /// The hole is never smaller than a finger's press (9 mm, about 90 px at 1080 p).
    static constexpr float kTouchSide = 90.f;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    /// Points at `rect` with a hole over it, at least `sizeDelta` (up to a finger's press)
    /// on a side; clicking runs `action`.
    void PointAt(std::function<void()> action, RectTransform* rect, float sizeDelta);
    /// Overlay shown (blocking everything else) or hidden; showBtn shows the pointer button.
    void SetShown(bool isActive, bool showBtn);
    bool IsShown() const;
    bool HasPendingAction() const { return static_cast<bool>(pendingAction_); }
    /// How far out the border stands from the hole now (canvas units).
    float FrameGap() const { return gap_; }

private:
    void OnPointerClick();
    void Layout();
    std::function<void()> pendingAction_;
    Ref<RectTransform> target_;
    float minSide_ = 0.f;
    float pulseTime_ = 0.f;
    float gap_ = 0.f;
    std::vector<ui::Rect> keepClear_;
    /// The hole the caption was placed for.
    Vector2 captionFor_[2] = {{-1e9f, -1e9f}, {-1e9f, -1e9f}};
};

}  // namespace gw
