#pragma once
// The sensor of an automatic door (its trigger is tagged "AutoDoor"): walkers passing through
// it open the door. Used by trigger areas only, never by the view ray: the survivors' and the
// player's triggers and the trolley call Interact with their own collider when they enter and
// Release when they leave. The door opens for the first one in and closes after the last one
// out.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/player/Interactable.h"

namespace gw {

class DoorGroup;

class AutoDoorSensor : public Component, public Interactable {
    GW_COMPONENT(AutoDoorSensor)
public:
    Ref<DoorGroup> group;
    /// Opens for the player and the trolley too; cleared, only survivors open it.
    bool autoOpen = true;

    std::string GetHint() override;
    bool CanInteract() override;
    void Interact(Collider* collider) override;
    bool IsEngaged() override;
    void Release(Collider* collider) override;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    /// Colliders inside now.
    int InsideCount() const;

private:
    /// Forgets walkers destroyed inside (they never send their Release); true when any went.
    bool PruneInside();
    void CloseWhenEmpty();
    std::vector<Ref<Collider>> inside_;
};

}  // namespace gw
