#pragma once
// The player's bed: using it ends the working day once the day's survivors are done and
// nothing else is pending (a defense computer to use, evacuation sorting to do).
#include <string>

#include "engine/core/GameObject.h"
#include "game/player/Interactable.h"

namespace gw {

class Bed final : public Component, public Interactable {
    GW_COMPONENT(Bed)
public:
    std::string GetHint() override;
    /// Nobody queues or stands at the desk, the day's arrivals have all come and none is
    /// awaiting liquidation, the defense computer is not armed and the evacuation computer
    /// is not switched on.
    bool CanInteract() override;
    /// Books the day's costs, runs the base's day end and opens the daily report.
    void Interact(Collider* collider) override;
    bool IsEngaged() override { return false; }
    void Release(Collider*) override {}
};

}  // namespace gw
