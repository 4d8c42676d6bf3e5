#pragma once
// The trigger volume every survivor carries: it opens automatic doors as the survivor walks
// through them, and it is what the player uses to call a survivor back out of quarantine
// for a second inspection.
#include <string>

#include "engine/core/GameObject.h"
#include "game/player/Interactable.h"

namespace gw {

class Survivor;

class SurvivorTrigger final : public Component, public Interactable {
    GW_COMPONENT(SurvivorTrigger)
public:
    Ref<Survivor> survivor;
    Ref<Collider> ownCollider;

    void Awake() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

    std::string GetHint() override;
    /// Settled in quarantine since an earlier day, nobody at either check place, not turned,
    /// not dead.
    bool CanInteract() override;
    /// Out of quarantine, made current, walks to the quarantine check.
    void Interact(Collider* collider) override;
    bool IsEngaged() override { return false; }
    void Release(Collider*) override {}
};

}  // namespace gw
