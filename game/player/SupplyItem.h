#pragma once
// A supply crate. The player picks it up and carries it, or it rides on the trolley. Where
// it is follows the trigger areas it is in: a storage area tagged "BaseArea" counts it, the
// trolley's cargo trigger tagged "CartArea" carries it along, a delivery shelf's trigger
// tagged "ShelveArea" holds its stock.
//
// A crate is goods, not debris: while a shelf slot, the trolley's bed or a flight between
// them holds it, its body is kinematic and nothing knocks it about. Only a loose crate (dropped
// by the player, landed in a store) is a body again; one that falls out of the world (below the
// floor or outside the base's walls) goes back to its shelf.
#include <string>

#include "engine/core/GameObject.h"
#include "game/core/SupplyKind.h"
#include "game/player/Interactable.h"

namespace gw {

class CrateShelf;
class Rigidbody;
class SupplyTrolley;

class SupplyItem final : public Component, public Interactable {
    GW_COMPONENT(SupplyItem)
public:
    // Scene settings.
    SupplyKind kind = SupplyKind::Provisions;
    /// Moved by physics; kinematic while a tween moves it.
    Ref<Rigidbody> body;
    Ref<Collider> collider;

    /// Without bounds in the scene, a crate this far below the ground is lost.
    static constexpr float kFallLimit = -20.f;

    /// Not held by the player.
    bool free = true;
    /// Held still by a shelf slot, the trolley's bed or a flight (kinematic).
    bool held = false;
    /// Moved by a tween: flying from a shelf to the trolley or hopping into a store.
    bool inFlight = false;
    /// The shelf it was delivered to (a CrateShelf): where it goes back when lost. Without
    /// one it goes back to a shelf of its kind.
    Ref<Component> homeShelf;

    /// Kinematic and still: a slot or a flight moves it now.
    void Hold();
    /// A body again, falling from where it is.
    void Loosen();
    /// Outside the scene's supply bounds: below the floor or past the walls.
    bool IsLost() const;
    /// Puts it back on its shelf (one more in the shelf's stock).
    void ReturnToShelf();

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

    std::string GetHint() override;
    /// On day 3 only once the tutorial has reached carrying (step above 8); else while free.
    bool CanInteract() override;
    void Interact(Collider* collider) override;
    bool IsEngaged() override { return true; }
    void Release(Collider* collider) override;

private:
    CrateShelf* HomeShelf() const;
    /// Off the trolley whose bed holds it, if one does.
    void LeaveTrolley();
    /// Inside a trolley's cargo trigger now (a crate let go there is loaded).
    Ref<Collider> cartArea_;
};

}  // namespace gw
