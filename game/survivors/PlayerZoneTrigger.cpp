/*
 * Turns trigger enter and exit events into door commands, player area flags and tutorial progress,
 * choosing by the tag of the other collider's object. Entering opens a door or sets an area flag
 * and leaving undoes that, while tutorial steps advance on entry only. The door sensor is handed
 * ownCollider, so Awake looks it up when none was assigned.
 */
#include "game/survivors/PlayerZoneTrigger.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/base/BaseManager.h"
#include "game/days/DayManager.h"
#include "game/player/AutoDoorSensor.h"
#include "game/player/PlayerController.h"

namespace gw {

namespace {

// Looks up through the object's parents first and then searches the scene, so the volume need not
// sit under the player. The result may be null.
PlayerController* Player(GameObject* self) {
    if (auto* own = self->GetComponentInParent<PlayerController>()) return own;
    return SceneManager::FindObjectOfType<PlayerController>(true);
}

// False when there is no DayManager, so callers may use DayManager::Existing() unchecked once this
// returned true.
bool DayAndStep(int day, int step) {
    const DayManager* days = DayManager::Existing();
    return days && days->Day() == day && days->TutorialStep() == step;
}

}  // namespace

void PlayerZoneTrigger::Awake() {
    if (!ownCollider) ownCollider = GetComponent<Collider>();
}

void PlayerZoneTrigger::OnTriggerEnter(Collider* other) {
    if (!other) return;
    GameObject* go = other->gameObject();
    if (go->CompareTag("AutoDoor")) {
        AutoDoorSensor* sensor = go->GetComponentInParent<AutoDoorSensor>();
        if (sensor && sensor->CanInteract() && sensor->autoOpen)
            sensor->Interact(ownCollider.Get());
    } else if (go->CompareTag("CheckPoint")) {
        if (PlayerController* player = Player(gameObject())) {
            player->InCheckpointArea = true;
            player->TutorialMoveDone = true;
        }
        if (DayAndStep(1, 1)) DayManager::Existing()->SetTutorialStep(2);
    } else if (go->CompareTag("RechargeArea")) {
        if (PlayerController* player = Player(gameObject())) player->InRechargeArea = true;
        // The step goes from 3 straight to 5, on day 3 only; entering at another step just sets
        // the flag.
        if (DayAndStep(3, 3)) {
            DayManager::Existing()->SetTutorialStep(5);
            if (BaseManager* base = BaseManager::Existing()) base->ShowShelfMarkers();
        }
    }
}

void PlayerZoneTrigger::OnTriggerExit(Collider* other) {
    if (!other) return;
    GameObject* go = other->gameObject();
    if (go->CompareTag("AutoDoor")) {
        AutoDoorSensor* sensor = go->GetComponentInParent<AutoDoorSensor>();
        // A door that isn't engaged, such as one that refused the entry, is left alone.
        if (sensor && sensor->IsEngaged() && sensor->autoOpen) sensor->Release(ownCollider.Get());
    } else if (go->CompareTag("CheckPoint")) {
        if (PlayerController* player = Player(gameObject())) player->InCheckpointArea = false;
    } else if (go->CompareTag("RechargeArea")) {
        if (PlayerController* player = Player(gameObject())) player->InRechargeArea = false;
    }
}

GW_REGISTER_COMPONENT(PlayerZoneTrigger);

}  // namespace gw
