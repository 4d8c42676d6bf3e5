#pragma once
// The supply trolley: a small vehicle the player drives (seated, through the trolley axes)
// to bring crates from the delivery shelves to the storage areas. Crates that fall into its
// cargo trigger (tagged "CartArea") ride along; driving its trigger into a storage area
// (tagged "BaseArea") unloads the crates of that area's kind; automatic doors open for it.
// On day 3 it also moves the supply lesson of the tutorial along.
//
// Its own trigger is a child object with a TrolleyTrigger, so the capsule's own contacts are
// never mistaken for it.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/player/Interactable.h"

namespace gw {

class AudioSource;
class CharacterController;
class CrateStore;
class SupplyItem;

class SupplyTrolley final : public Component, public Interactable {
    GW_COMPONENT(SupplyTrolley)
public:
    static constexpr int kTutorialLoad = 10;
    static constexpr float kUnloadJumpHeight = 0.5f;
    static constexpr float kUnloadJumpTime = 1.f;
    static constexpr float kUnloadStagger = 0.1f;
    // Crates stand on the bed in rows, two across and four along, in layers.
    static constexpr int kStowAcross = 2;
    static constexpr int kStowAlong = 4;

    // Scene settings.
    Ref<CharacterController> capsule;
    /// The player sits here while driving.
    Ref<Transform> seat;
    /// Where the player is put when leaving.
    Ref<Transform> exitPoint;
    /// Passed to the doors it opens.
    Ref<Collider> doorTrigger;
    float driveSpeed = 3.f;
    /// Degrees per second per unit of steering.
    float turnSpeed = 20.f;
    Ref<AudioSource> engineSound;
    /// The cargo trigger (tagged "CartArea"); crates aboard are its children.
    Ref<Transform> cargo;

    // Runtime state.
    std::vector<Ref<SupplyItem>> loaded;
    bool driven = false;
    Vector2 steering{0};
    Vector3 velocity{0};
    bool tutorialAreaA = false;
    bool tutorialAreaB = false;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

    std::string GetHint() override;
    /// On day 3 once the tutorial has reached the trolley (step above 5); else while parked.
    bool CanInteract() override;
    void Interact(Collider* collider) override;
    bool IsEngaged() override { return driven; }
    void Release(Collider* collider) override;

    /// A crate came aboard (counted once): it is held on a free place of the bed.
    void AddItem(SupplyItem* supplyItem);
    void RemoveItem(SupplyItem* supplyItem);
    bool Holds(const SupplyItem* supplyItem) const;
    int LoadedCount() const;
    /// Over the bed, somewhere along its length: where crates taken from a shelf land.
    Vector3 DropPoint() const;
    /// The place on the bed (in the cargo trigger's space) of the index-th crate.
    static Vector3 StowPoint(int index);

    /// The trolley's own trigger met or left another trigger.
    void OnOwnTriggerEnter(Collider* other);
    void OnOwnTriggerExit(Collider* other);
    /// Whether the trolley's trigger is inside `area` now.
    bool IsInside(const Collider* area) const;

    /// Sends the crates of the area's kind into it.
    void Unload(CrateStore* area);

private:
    void PruneLoaded();
    void Stow(SupplyItem* crate);
    std::vector<Ref<Collider>> inside_;
    std::vector<Ref<SupplyItem>> places_;  // the bed's places; an empty one is free
};

}  // namespace gw
