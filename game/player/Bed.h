#pragma once
// The player's bed: using it ends the working day once the day's survivors are done and
// nothing else is pending (a defense computer to use, evacuation sorting to do). While it
// refuses, its prompt says why. It only tells that it was used; the game flow closes the day.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Event.h"
#include "game/player/Interactable.h"

namespace gw {

class Bed final : public Component, public Interactable {
    GW_COMPONENT(Bed)
public:
    /// "Sleep", or while the bed refuses the reason why.
    std::string GetHint() override;
    /// Nobody queues or stands at the desk, the day's arrivals have all come and none is
    /// awaiting liquidation, the defense computer is not armed, the evacuation computer is
    /// not switched on, and the day has not been closed already.
    bool CanInteract() override { return RefusalKey().empty(); }
    /// Raises Used when the bed may be used; nothing otherwise.
    void Interact(Collider* collider) override;
    bool IsEngaged() override { return false; }
    void Release(Collider*) override {}
    std::string RefusalHint() override;

    /// Localisation key of the reason the bed refuses now; empty when it may be used.
    std::string RefusalKey() const;

    /// The player lay down to end the day.
    ui::Event<> Used;
};

}  // namespace gw
