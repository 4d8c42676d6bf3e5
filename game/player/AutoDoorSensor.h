#pragma once
// The sensor of an automatic door (its trigger is tagged "AutoDoor"): walkers passing through
// it open the door. Used by trigger areas only, never by the view ray.
#include <string>

#include "engine/core/GameObject.h"
#include "game/player/Interactable.h"

namespace gw {

class AutoDoorSensor : public Component, public Interactable {
    GW_COMPONENT(AutoDoorSensor)
public:
    /// Opens for the player and the trolley too; cleared, only survivors open it.
    bool autoOpen = true;

    std::string GetHint() override;
    bool CanInteract() override;
    void Interact(Collider* collider) override;
    bool IsEngaged() override;
    void Release(Collider* collider) override;

    void Visit(FieldVisitor& v) override;
};

}  // namespace gw
