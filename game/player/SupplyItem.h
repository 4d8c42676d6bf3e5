#pragma once
// A supply crate. The player picks it up and carries it, or it rides on the trolley. Where
// it is follows the trigger areas it is in: a storage area tagged "BaseArea" counts it, the
// trolley's cargo trigger tagged "CartArea" carries it along, a delivery shelf's trigger
// tagged "ShelveArea" holds its stock.
#include <string>

#include "engine/core/GameObject.h"
#include "game/player/Interactable.h"
#include "game/player/SupplyKind.h"

namespace gw {

class Rigidbody;

class SupplyItem final : public Component, public Interactable {
    GW_COMPONENT(SupplyItem)
public:
    // Scene settings.
    SupplyKind kind = SupplyKind::Provisions;
    /// Moved by physics; kinematic while a tween moves it.
    Ref<Rigidbody> body;
    Ref<Collider> collider;

    /// Not held by the player.
    bool free = true;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

    std::string GetHint() override;
    /// On day 3 only once the tutorial has reached carrying (step above 8); else while free.
    bool CanInteract() override;
    void Interact(Collider* collider) override;
    bool IsEngaged() override { return true; }
    void Release(Collider* collider) override;
};

}  // namespace gw
