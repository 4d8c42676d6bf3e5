#include "game/player/SupplyTrolley.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/base/SupplyArea.h"
#include "game/core/GameUtils.h"
#include "game/days/DayManager.h"
#include "game/player/AutoDoorSensor.h"
#include "game/player/Interactor.h"
#include "game/player/SupplyItem.h"

namespace gw {

namespace {

constexpr float kEngineThreshold = 0.01f;
constexpr float kFallSpeed = 9.8f;

DayManager* DayThree() {
    DayManager* days = DayManager::Existing();
    return days && days->Day() == 3 ? days : nullptr;
}

/// The supply kind a storage area of `areaKind` takes.
int KindTakenBy(int areaKind) {
    switch (areaKind) {
        case 0:
            return static_cast<int>(SupplyKind::Fuel);
        case 1:
            return static_cast<int>(SupplyKind::Provisions);
        case 2:
            return static_cast<int>(SupplyKind::Medkits);
        default:
            return -1;
    }
}

}  // namespace

void SupplyTrolley::Visit(FieldVisitor& v) {
    GW_FIELD(v, capsule);
    GW_FIELD(v, seat);
    GW_FIELD(v, exitPoint);
    GW_FIELD(v, doorTrigger);
    GW_FIELD(v, driveSpeed);
    GW_FIELD(v, turnSpeed);
    GW_FIELD(v, engineSound);
}

void SupplyTrolley::Awake() {
    if (!capsule) capsule = Ref<CharacterController>(GetComponent<CharacterController>());
}

std::string SupplyTrolley::GetHint() {
    return GameUtils::Localize("BASE_TROLLEY_DRIVE");
}

bool SupplyTrolley::CanInteract() {
    if (const DayManager* days = DayThree()) return days->TutorialStep() > 5;
    return !driven;
}

void SupplyTrolley::Interact(Collider*) {
    driven = true;
    if (Interactor* interactor = Interactor::Existing()) interactor->StartDriving(this);
    if (DayManager* days = DayThree(); days && days->TutorialStep() == 6) days->SetTutorialStep(7);
}

void SupplyTrolley::Release(Collider*) {
    driven = false;
    steering = Vector2(0);
    if (AudioSource* engine = engineSound.Get()) engine->Stop();
}

void SupplyTrolley::Update() {
    if (driven) steering = GameUtils::TrolleyMoveAxis();
}

void SupplyTrolley::FixedUpdate() {
    if (!driven) return;
    const float dt = Time::deltaTime();
    Transform* t = transform();
    // Reversing steers the other way, as a car does; without throttle it does not turn.
    if (steering.y != 0.f) {
        const float s = steering.y < 0.f ? -steering.x : steering.x;
        t->Rotate(Vector3(0, s * turnSpeed * dt, 0), true);
    }
    if (AudioSource* engine = engineSound.Get()) {
        const bool throttle = std::fabs(steering.y) > kEngineThreshold;
        if (throttle && !engine->isPlaying()) engine->Play();
        if (!throttle && engine->isPlaying()) engine->Stop();
    }
    CharacterController* cc = capsule.Get();
    velocity = t->forward() * steering.y * driveSpeed;
    velocity.y = cc && cc->isGrounded() ? 0.f : -kFallSpeed;
    if (cc && cc->enabled()) cc->Move(velocity * dt);
}

// ---- cargo ----

void SupplyTrolley::PruneLoaded() {
    loaded.erase(std::remove_if(loaded.begin(), loaded.end(),
                                [](const Ref<SupplyItem>& r) { return !r.Get(); }),
                 loaded.end());
}

bool SupplyTrolley::Holds(const SupplyItem* supplyItem) const {
    return supplyItem &&
           std::any_of(loaded.begin(), loaded.end(),
                       [supplyItem](const Ref<SupplyItem>& r) { return r.Get() == supplyItem; });
}

int SupplyTrolley::LoadedCount() const {
    return static_cast<int>(std::count_if(
        loaded.begin(), loaded.end(), [](const Ref<SupplyItem>& r) { return r.Get() != nullptr; }));
}

void SupplyTrolley::AddItem(SupplyItem* supplyItem) {
    if (!supplyItem || Holds(supplyItem)) return;
    PruneLoaded();
    loaded.push_back(Ref<SupplyItem>(supplyItem));
    if (DayManager* days = DayThree();
        days && days->TutorialStep() == 5 && LoadedCount() == kTutorialLoad)
        days->SetTutorialStep(6);
}

void SupplyTrolley::RemoveItem(SupplyItem* supplyItem) {
    PruneLoaded();
    loaded.erase(
        std::remove_if(loaded.begin(), loaded.end(),
                       [supplyItem](const Ref<SupplyItem>& r) { return r.Get() == supplyItem; }),
        loaded.end());
}

Vector3 SupplyTrolley::DropPoint() const {
    const Transform* t = transform();
    return t->position() + t->forward() * Random::Range(-0.5f, 0.5f) + t->up() * 1.2f;
}

// ---- its trigger ----

void SupplyTrolley::OnOwnTriggerEnter(Collider* other) {
    if (!other) return;
    inside_.erase(std::remove_if(inside_.begin(), inside_.end(),
                                 [](const Ref<Collider>& r) { return !r.Get(); }),
                  inside_.end());
    if (!IsInside(other)) inside_.push_back(Ref<Collider>(other));
    GameObject* go = other->gameObject();
    if (go->CompareTag("AutoDoor")) {
        AutoDoorSensor* sensor = go->GetComponentInParent<AutoDoorSensor>();
        if (sensor && sensor->CanInteract() && sensor->autoOpen)
            sensor->Interact(doorTrigger.Get());
    } else if (go->CompareTag("BaseArea")) {
        if (SupplyArea* area = go->GetComponentInParent<SupplyArea>()) Unload(area);
    }
}

void SupplyTrolley::OnOwnTriggerExit(Collider* other) {
    if (!other) return;
    inside_.erase(
        std::remove_if(inside_.begin(), inside_.end(),
                       [other](const Ref<Collider>& r) { return !r.Get() || r.Get() == other; }),
        inside_.end());
    GameObject* go = other->gameObject();
    if (go->CompareTag("AutoDoor")) {
        AutoDoorSensor* sensor = go->GetComponentInParent<AutoDoorSensor>();
        if (sensor && sensor->IsEngaged() && sensor->autoOpen) sensor->Release(doorTrigger.Get());
    }
}

bool SupplyTrolley::IsInside(const Collider* area) const {
    return area && std::any_of(inside_.begin(), inside_.end(),
                               [area](const Ref<Collider>& r) { return r.Get() == area; });
}

void SupplyTrolley::Unload(SupplyArea* area) {
    if (!area) return;
    const int taken = KindTakenBy(area->areaKind);
    std::vector<SupplyItem*> selected;
    for (const Ref<SupplyItem>& r : loaded)
        if (SupplyItem* crate = r.Get(); crate && static_cast<int>(crate->kind) == taken)
            selected.push_back(crate);

    if (DayManager* days = DayThree();
        days && (days->TutorialStep() == 7 || days->TutorialStep() == 8)) {
        if (area->areaKind == 1) {
            tutorialAreaB = true;
            if (tutorialAreaA)
                days->SetTutorialStep(9);
            else
                days->MarkFirstStore();  // the other store is still to do
        } else if (area->areaKind == 0) {
            tutorialAreaA = true;
            if (!tutorialAreaB)
                days->MarkSecondStore();
            else
                days->SetTutorialStep(9);
        }
    }

    // They hop over one after the other; the area counts each when it lands, and leaving the
    // cargo trigger takes it off the trolley.
    for (std::size_t i = 0; i < selected.size(); ++i) {
        SupplyItem* crate = selected[i];
        Ref<Rigidbody> body = crate->body;
        if (Rigidbody* b = body.Get()) b->SetIsKinematic(true);
        Transform* t = crate->transform();
        tween::KillAll(t);
        tween::Jump(t, area->RandomDropPoint(), kUnloadJumpHeight, 1, kUnloadJumpTime)
            .SetEase(Ease::Linear)
            .SetDelay(static_cast<float>(i) * kUnloadStagger)
            .OnComplete([body] {
                if (Rigidbody* b = body.Get()) b->SetIsKinematic(false);
            });
    }
}

GW_REGISTER_COMPONENT(SupplyTrolley);

}  // namespace gw
