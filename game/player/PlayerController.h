#pragma once
// The first-person player: walking control and the defense view.
#include <string>

#include "engine/core/GameObject.h"

namespace gw {

class PlayerController final : public Component {
    GW_COMPONENT(PlayerController)
public:
    bool defenseViewActive = false;
    /// Set once the player has walked into the checkpoint area (the day-1 tutorial reads it).
    bool TutorialMoveDone = false;
    /// While the player stands in the trigger tagged "CheckPoint" / "RechargeArea".
    bool InCheckpointArea = false;
    bool InRechargeArea = false;

    /// Walking control on or off (also switches the character capsule).
    void SetControlEnabled(bool value);
};

}  // namespace gw
