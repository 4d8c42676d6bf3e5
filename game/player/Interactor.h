#pragma once
// The player's hands: each frame it casts the view ray, shows the interaction prompt for the
// interactable in reach and uses it when interact is pressed; it carries a crate in front of
// the view and seats the player on the supply trolley and back off it.
//
// States, exclusive and checked in this order: Driving (seated on the trolley, including the
// seating and leaving moves), Carrying (a crate), Looking.
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Ray.h"
#include "game/core/SceneSingleton.h"
#include "game/player/PlayerLayers.h"

namespace gw {

class Collider;
class Interactable;
class SupplyItem;
class SupplyTrolley;

class Interactor final : public Component, public SceneSingleton<Interactor> {
    GW_COMPONENT(Interactor)
public:
    static constexpr float kCarryPower = 1.8f;
    static constexpr float kSeatSpeed = 3.f;  // metres per second of the seating moves

    // Scene settings.
    float reach = 3.f;
    /// Layers the view ray hits (the player's own layer is left out).
    unsigned rayMask = player_layers::kViewRayMask;
    /// Origin and direction of the view ray (the camera).
    Ref<Transform> view;
    /// Shown by SetMarkerVisible.
    Ref<GameObject> marker;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// The interactable a collider belongs to: on its object or the nearest parent, or null.
    static Interactable* InteractableOf(Collider* collider);

    /// From the view position along the normalised view forward. False without a view.
    bool ViewRay(Ray& out) const;
    /// What the view ray meets within reach; null when nothing, or nothing usable is hit.
    Interactable* Aimed(RaycastHit* hitOut = nullptr) const;
    /// How many times a press of the interact button has used what the view aims at, and
    /// the last one used (scripts check that a press reached its target).
    int UseCount() const { return useCount_; }
    const Interactable* LastUsed() const { return lastUsed_; }

    /// Picks the crate up: the interact button now drops it.
    void StartCarry(SupplyItem* supplyItem);
    SupplyItem* Carried() const;
    /// Seats the player on the trolley (called by the trolley's Interact).
    void StartDriving(SupplyTrolley* trolley);
    /// Walks the player off to the trolley's exit point and gives control back.
    void StopDriving();
    bool IsDriving() const { return driving_; }
    /// Seated, or moving onto or off the seat.
    bool Busy() const { return driving_ || leaving_; }
    SupplyTrolley* Trolley() const;
    void SetMarkerVisible(bool isActive);

private:
    int useCount_ = 0;
    const Interactable* lastUsed_ = nullptr;
    void ShowPrompt(bool visible, const std::string& text);
    void LookingFrame();

    Ref<SupplyItem> carried_;
    float carryDistance_ = 0.f;
    Ref<SupplyTrolley> trolley_;
    bool driving_ = false;
    bool leaving_ = false;
    bool promptShown_ = false;
    std::string promptText_;
};

}  // namespace gw
