#pragma once
// The player's trigger volume: opens automatic doors that admit walkers, and tells the player
// controller whether the player stands in the checkpoint area or the recharge area (the
// tutorial watches both).
#include "engine/core/GameObject.h"

namespace gw {

class PlayerZoneTrigger final : public Component {
    GW_COMPONENT(PlayerZoneTrigger)
public:
    Ref<Collider> ownCollider;

    void Awake() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;
};

}  // namespace gw
