#pragma once
// The defense computer in the base: armed on attack nights (its screen lit, a task marker on
// it); using it moves the view to its screen and opens the preparation screen.
#include <string>

#include "engine/core/DelayTimer.h"
#include "engine/core/GameObject.h"
#include "game/core/SceneSingleton.h"
#include "game/player/Interactable.h"
#include "game/player/SleepBlocker.h"

namespace gw {

class CanvasGroup;
class TaskMarker;

class DefensePC final : public Component,
                        public Interactable,
                        public SleepBlocker,
                        public SceneSingleton<DefensePC> {
    GW_COMPONENT(DefensePC)
public:
    /// From the press to the preparation screen.
    static constexpr float kOpenDelay = 1.5f;

    // Scene settings.
    /// The lit screen (optional): shown while armed.
    Ref<GameObject> screenPanel;
    /// Where the camera moves while the computer opens (optional).
    Ref<Transform> viewPoint;

    void Visit(FieldVisitor& v) override;
    void OnDestroy() override;

    /// Lights the screen and places its task marker, or the opposite.
    void SetArmed(bool value);
    /// Armed for tonight's defense (the bed waits until it has been used).
    bool Armed() const { return armed_; }
    /// Armed, the night is waiting: the bed refuses.
    const char* SleepRefusal() const override { return armed_ ? "BED_REFUSE_DEFENSE" : nullptr; }

    std::string GetHint() override;
    bool CanInteract() override { return armed_; }
    void Interact(Collider* collider) override;
    bool IsEngaged() override { return false; }
    void Release(Collider*) override {}

private:
    void Open();
    bool armed_ = false;
    Ref<TaskMarker> taskMarker_;
    TimerHandle openTimer_ = 0;
};

}  // namespace gw
