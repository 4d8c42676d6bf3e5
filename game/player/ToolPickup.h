#pragma once
// A tool laid out in the base for the player to take (or, with toolIndex -1, the tablet
// itself). A task marker points at it until it is taken.
#include <string>

#include "engine/core/GameObject.h"
#include "game/player/Interactable.h"

namespace gw {

class TaskMarker;

class ToolPickup final : public Component, public Interactable {
    GW_COMPONENT(ToolPickup)
public:
    /// The tool slot it unlocks; -1 is the tablet.
    int toolIndex = 0;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    std::string GetHint() override;
    bool CanInteract() override { return true; }
    void Interact(Collider* collider) override;
    bool IsEngaged() override { return false; }
    void Release(Collider*) override {}

    TaskMarker* Marker() const { return marker_.Get(); }

private:
    void GiveMarkerBack();
    Ref<TaskMarker> marker_;
};

}  // namespace gw
