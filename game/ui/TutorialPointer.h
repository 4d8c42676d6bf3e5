#pragma once
// The tutorial pointer: dims the screen behind an overlay that blocks every other control,
// and pulses a button over one target; clicking it runs the pending action. At most one
// action waits; a new PointAt replaces it.
#include <functional>

#include "engine/core/GameObject.h"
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
    /// The ring that pulses over the target (the pointer button sits on it).
    Ref<RectTransform> pointerRect;
    Ref<Animator> animator;
    float pulseSpeed = 3.f;
    float pulseAmount = 0.12f;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    /// Points at `rect` with a square of side `sizeDelta`; clicking runs `action`.
    void PointAt(std::function<void()> action, RectTransform* rect, float sizeDelta);
    /// Overlay shown (blocking everything else) or hidden; showBtn shows the pointer button.
    void SetShown(bool isActive, bool showBtn);
    bool IsShown() const;
    bool HasPendingAction() const { return static_cast<bool>(pendingAction_); }

private:
    void OnPointerClick();
    std::function<void()> pendingAction_;
    float pulseTime_ = 0.f;
};

}  // namespace gw
