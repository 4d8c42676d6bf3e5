#pragma once
// The evacuation sorting computer in the base. It is switched on when the last survivor of an
// evacuation day is done; using it parks the camera on its view point and lines the residents
// up in front of the sorting camera. Its screen shows "waiting" while they walk into line and
// "ready" once the line is complete.
#include <string>

#include "engine/core/GameObject.h"
#include "game/core/SceneSingleton.h"
#include "game/player/Interactable.h"
#include "game/player/SleepBlocker.h"

namespace gw {

class TaskMarker;

class EvacuationComputer final : public Component,
                                 public Interactable,
                                 public SleepBlocker,
                                 public SceneSingleton<EvacuationComputer> {
    GW_COMPONENT(EvacuationComputer)
public:
    // Scene settings, in order. The three panels are parts of the computer's screen shown or
    // hidden as a whole; the ready and waiting panels sit on the screen panel.
    Ref<GameObject> screenPanel;
    Ref<GameObject> waitingPanel;
    Ref<GameObject> readyPanel;
    /// Where the task marker points (the computer itself when not set).
    Ref<Transform> markerAnchor;
    /// The place the camera flies to while the computer is used.
    Ref<Transform> viewPoint;

    // Runtime state.
    Ref<TaskMarker> marker;
    /// Set once today's line-up is complete.
    bool ready = false;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    /// Lights the screen ("waiting") and places the task marker, or switches everything off.
    void SetEnabled(bool value);
    /// Switched on for today's sorting (the bed waits until it is done).
    bool IsSwitchedOn() const { return switchedOn_; }
    /// Switched on, the evacuation is under way: the bed refuses.
    const char* SleepRefusal() const override {
        return switchedOn_ ? "BED_REFUSE_EVACUATION" : nullptr;
    }
    /// The line-up is complete: the screen turns to "ready".
    void SetReady();

    std::string GetHint() override;
    bool CanInteract() override { return switchedOn_; }
    /// Focuses the camera on the view point, takes control from the player and starts the
    /// residents' line-up.
    void Interact(Collider* collider) override;
    bool IsEngaged() override { return false; }
    void Release(Collider*) override {}

private:
    void ReleaseMarker();
    bool switchedOn_ = false;
};

}  // namespace gw
