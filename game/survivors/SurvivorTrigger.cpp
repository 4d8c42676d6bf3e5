/*
 * Ties a survivor's collider to automatic doors and to the player's request for a second
 * inspection. Entering or leaving a door's trigger engages or releases its sensor with this
 * collider, while an interaction hands a quarantined survivor to the spawner and sends it to the
 * check.
 */
#include "game/survivors/SurvivorTrigger.h"

#include "engine/physics/Collider.h"
#include "game/core/GameUtils.h"
#include "game/player/AutoDoorSensor.h"
#include "game/survivors/BaseResidents.h"
#include "game/survivors/Survivor.h"
#include "game/survivors/SurvivorSpawner.h"

namespace gw {

namespace {

// Null unless the collider's own object is tagged AutoDoor; the sensor itself may sit on a parent.
AutoDoorSensor* SensorOf(Collider* other) {
    if (!other || !other->gameObject()->CompareTag("AutoDoor")) return nullptr;
    return other->gameObject()->GetComponentInParent<AutoDoorSensor>();
}

}  // namespace

void SurvivorTrigger::Awake() {
    if (!survivor) survivor = gameObject()->GetComponentInParent<Survivor>();
    if (!ownCollider) ownCollider = GetComponent<Collider>();
}

void SurvivorTrigger::OnTriggerEnter(Collider* other) {
    if (AutoDoorSensor* sensor = SensorOf(other))
        if (sensor->CanInteract()) sensor->Interact(ownCollider.Get());
}

void SurvivorTrigger::OnTriggerExit(Collider* other) {
    if (AutoDoorSensor* sensor = SensorOf(other))
        if (sensor->IsEngaged()) sensor->Release(ownCollider.Get());
}

std::string SurvivorTrigger::GetHint() {
    return GameUtils::Localize("ROOT_CATEGORY_INSPECTION");
}

bool SurvivorTrigger::CanInteract() {
    const Survivor* s = survivor.Get();
    const SurvivorSpawner* spawner = SurvivorSpawner::Existing();
    // The desk must be free, as the spawner keeps one current survivor. With no spawner in the
    // scene, this condition passes.
    return s && s->isSettledInQuarantine && !(spawner && spawner->current()) &&
           s->quarantineDays > 0 && !s->isTurned && !s->isDead;
}

void SurvivorTrigger::Interact(Collider*) {
    Survivor* s = survivor.Get();
    // Tested again here, so a direct call obeys the same conditions.
    if (!s || !CanInteract()) return;
    if (BaseResidents* base = BaseResidents::Existing()) base->RemoveFromQuarantine(s);
    if (SurvivorSpawner* spawner = SurvivorSpawner::Instance()) spawner->SetCurrent(s);
    s->RecheckFromQuarantine();
}

GW_REGISTER_COMPONENT(SurvivorTrigger);

}  // namespace gw
