#include "game/ui/TutorialPointer.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace gw {

void TutorialPointer::Visit(FieldVisitor& v) {
    GW_FIELD(v, overlay);
    GW_FIELD(v, pointerButton);
    GW_FIELD(v, pointerRect);
    GW_FIELD(v, animator);
    GW_FIELD(v, pulseSpeed);
    GW_FIELD(v, pulseAmount);
}

void TutorialPointer::Awake() {
    if (Button* b = pointerButton.Get()) b->onClick.AddListener(this, [this] { OnPointerClick(); });
    SetShown(false, true);
}

void TutorialPointer::Update() {
    // The ring pulses while it waits for its click; unscaled, so a paused game still shows it.
    RectTransform* rect = pointerRect.Get();
    if (!rect || !IsShown()) return;
    pulseTime_ += Time::unscaledDeltaTime();
    const float s = 1.f + pulseAmount * std::sin(pulseTime_ * pulseSpeed * 2.f * 3.14159265f);
    rect->transform()->SetLocalScale(Vector3(s, s, 1.f));
}

void TutorialPointer::PointAt(std::function<void()> action, RectTransform* rect, float sizeDelta) {
    SetShown(true, true);
    if (RectTransform* pointer = pointerRect.Get()) {
        if (rect) pointer->SetScreenPosition(rect->GetWorldRect().center());
        pointer->SetSize(Vector2(sizeDelta, sizeDelta));
    }
    pendingAction_ = std::move(action);
}

void TutorialPointer::SetShown(bool isActive, bool showBtn) {
    if (Button* b = pointerButton.Get()) b->gameObject()->SetActive(showBtn);
    if (CanvasGroup* group = overlay.Get()) group->SetShown(isActive);
    if (!isActive) return;
    pulseTime_ = 0.f;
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
