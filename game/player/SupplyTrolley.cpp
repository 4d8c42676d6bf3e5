/*
 * Drives the trolley and keeps account of its cargo. While it is driven, each frame samples the
 * steering and the fixed step turns that into rotation, engine sound and movement. `loaded` says
 * which crates are aboard and `places_` which spot of the bed each stands on, so the two must
 * change together. Entering a storage area picks the matching crates, strikes them off both lists
 * and sends them over by tween; the store receives them on landing. On day 3, loading, driving off
 * and reaching the stores carry the tutorial from step 5 to step 9.
 */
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
#include "game/core/GameUtils.h"
#include "game/days/DayManager.h"
#include "game/player/AutoDoorSensor.h"
#include "game/player/CrateHolders.h"
#include "game/player/Interactor.h"
#include "game/player/SupplyItem.h"

namespace gw {

namespace {

constexpr float kEngineThreshold = 0.01f;
constexpr float kFallSpeed = 9.8f;
// Half the trolley's footprint with a crate's room around it: no store place is used there.
constexpr float kClearAcross = 1.05f;
constexpr float kClearAlong = 1.3f;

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
    GW_FIELD(v, cargo);
}

void SupplyTrolley::Awake() {
    if (!capsule) capsule = Ref<CharacterController>(GetComponent<CharacterController>());
    if (!cargo) cargo = Ref<Transform>(transform()->Find("CargoArea"));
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
    // AddItem sets step 6 when the tenth crate is aboard; taking the wheel then gives step 7, from
    // which Unload starts to note the stores.
    if (DayManager* days = DayThree(); days && days->TutorialStep() == 6) days->SetTutorialStep(7);
}

void SupplyTrolley::Release(Collider*) {
    driven = false;
    // Update and FixedUpdate do nothing more with the steering or the engine once `driven` is
    // false, so both are put to rest here; otherwise the sound would run on and the last input
    // would linger.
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
        // With full steering of 1 and the default turn speed of 20, driving forward turns by +20
        // degrees a second and reversing by -20.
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
    // The velocity is built anew each step, so falling keeps one constant speed instead of
    // gathering pace.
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

Vector3 SupplyTrolley::StowPoint(int index) {
    // The bed's top lies 0.4 m below the cargo trigger's origin; a crate stands on its bottom.
    constexpr float kAcross = 0.64f, kAlong = 0.46f, kLayer = 0.42f, kBed = -0.39f;
    // Places fill across first, then along, then upward, eight to a layer. Index 11 gives across
    // 1, along (11 % 8) / 2 = 1 and layer 1, which is the point (0.32, 0.03, -0.23).
    const int perLayer = kStowAcross * kStowAlong;
    const int across = index % kStowAcross;
    const int along = (index % perLayer) / kStowAcross;
    const int layer = index / perLayer;
    return {(static_cast<float>(across) - 0.5f * (kStowAcross - 1)) * kAcross,
            kBed + static_cast<float>(layer) * kLayer,
            (static_cast<float>(along) - 0.5f * (kStowAlong - 1)) * kAlong};
}

void SupplyTrolley::Stow(SupplyItem* crate) {
    Transform* bed = cargo.Get();
    // Such a crate is still listed in `loaded`, but it gets no entry in `places_` and is not made
    // a child of the trolley.
    if (!bed) {  // no bed to hold it: it rides as it lies
        crate->Loosen();
        return;
    }
    // The first empty place is used before the list grows, so a gap left by an unloaded crate is
    // filled again and the crates already standing keep their index and position.
    std::size_t index = 0;
    while (index < places_.size() && places_[index].Get()) ++index;
    if (index == places_.size()) places_.emplace_back();
    places_[index] = Ref<SupplyItem>(crate);
    Transform* t = crate->transform();
    // A tween still running on the crate would go on moving it after it has been put in its place.
    tween::KillAll(t);
    crate->Hold();
    // The parent is set before the position because StowPoint is given in the bed's space; as a
    // child the crate then moves with the trolley.
    t->SetParent(bed, true);
    t->SetLocalPosition(StowPoint(static_cast<int>(index)));
    t->SetLocalRotation(Quaternion(1, 0, 0, 0));
}

void SupplyTrolley::AddItem(SupplyItem* supplyItem) {
    if (!supplyItem || Holds(supplyItem)) return;
    PruneLoaded();
    loaded.push_back(Ref<SupplyItem>(supplyItem));
    Stow(supplyItem);
    if (DayManager* days = DayThree();
        days && days->TutorialStep() == 5 && LoadedCount() == kTutorialLoad)
        days->SetTutorialStep(6);
}

void SupplyTrolley::RemoveItem(SupplyItem* supplyItem) {
    PruneLoaded();
    // The entry is emptied, not erased: erasing it would shift the indices of the crates behind
    // it, and a later crate could be stowed inside one already standing. Parent, body and tweens
    // are left alone, so the caller must settle those, as Unload does.
    for (Ref<SupplyItem>& place : places_)
        if (place.Get() == supplyItem) place.Reset();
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
    // A collider is listed once even if it enters again, so a single exit is enough to clear it
    // for IsInside.
    if (!IsInside(other)) inside_.push_back(Ref<Collider>(other));
    GameObject* go = other->gameObject();
    if (go->CompareTag("AutoDoor")) {
        AutoDoorSensor* sensor = go->GetComponentInParent<AutoDoorSensor>();
        if (sensor && sensor->CanInteract() && sensor->autoOpen)
            sensor->Interact(doorTrigger.Get());
    } else if (go->CompareTag("BaseArea")) {
        if (CrateStore* store = go->GetComponentInParent<CrateStore>()) Unload(store);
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

void SupplyTrolley::Unload(CrateStore* area) {
    if (!area) return;
    // The store's own numbering is translated to a supply kind before it is compared with the
    // crates.
    const int taken = KindTakenBy(area->StoreKind());
    // The crates are gathered first because RemoveItem erases from `loaded`, which would break a
    // loop still walking it.
    std::vector<SupplyItem*> selected;
    for (const Ref<SupplyItem>& r : loaded)
        if (SupplyItem* crate = r.Get(); crate && static_cast<int>(crate->kind) == taken)
            selected.push_back(crate);

    // The two flags let the stores be visited in either order. Reaching store kind 1 first sets
    // tutorialAreaB and marks the first store; store kind 0 then finds that flag set and moves on
    // to step 9. The arrival counts, whether or not a crate is selected.
    if (DayManager* days = DayThree();
        days && (days->TutorialStep() == 7 || days->TutorialStep() == 8)) {
        if (area->StoreKind() == 1) {
            tutorialAreaB = true;
            if (tutorialAreaA)
                days->SetTutorialStep(9);
            else
                days->MarkFirstStore();  // the other store is still to do
        } else if (area->StoreKind() == 0) {
            tutorialAreaA = true;
            if (!tutorialAreaB)
                days->MarkSecondStore();
            else
                days->SetTutorialStep(9);
        }
    }

    // They hop over one after the other. Each is off the trolley as it sets off (driving
    // through again sends nothing twice) and counted by the area as it lands.
    // The store may go before the last crate lands (its building torn down).
    Ref<Component> storeLife(dynamic_cast<Component*>(area));
    const Transform* self = transform();
    // Places under the trolley are never used; those on its way on into the area only when
    // nothing is left beside it.
    auto underTrolley = [self](const Vector3& point) {
        // Measured in the trolley's own space, so the clearance turns with it.
        const Vector3 local = self->InverseTransformPoint(point);
        return std::fabs(local.x) < kClearAcross && std::fabs(local.z) < kClearAlong;
    };
    // Unlike the test above, this has no limit ahead. A point 5 in front and 0.5 to the side is
    // refused here but accepted by underTrolley.
    auto onItsWay = [self](const Vector3& point) {
        const Vector3 local = self->InverseTransformPoint(point);
        return std::fabs(local.x) < kClearAcross && local.z > -kClearAlong;
    };
    for (std::size_t i = 0; i < selected.size(); ++i) {
        SupplyItem* crate = selected[i];
        RemoveItem(crate);
        Transform* t = crate->transform();
        // As a child of the bed the crate would be dragged along if the trolley drove on during
        // the flight.
        t->SetParent(nullptr, true);
        tween::KillAll(t);
        crate->Hold();
        // Set before the delayed jump begins, so a crate still waiting for its turn already counts
        // as flying.
        crate->inFlight = true;
        Ref<SupplyItem> ref(crate);
        // A place of the store clear of the trolley; without one it is dropped in loose.
        Vector3 target;
        // The second call runs only if the first finds no place, so a crate reserves one place at
        // most.
        const bool placed = area->ReservePlace(crate, onItsWay, target) ||
                            area->ReservePlace(crate, underTrolley, target);
        if (!placed) target = area->RandomDropPoint();
        // The fourth crate (i = 3) sets off after 0.3 s and lands at 1.3 s.
        const float delay = static_cast<float>(i) * kUnloadStagger;
        if (placed) tween::Rotate(t, area->PlaceRotation(), kUnloadJumpTime).SetDelay(delay);
        tween::Jump(t, target, kUnloadJumpHeight, 1, kUnloadJumpTime)
            .SetEase(Ease::Linear)
            .SetDelay(delay)
            .OnComplete([ref, storeLife, area, placed] {
                // The crate may be destroyed during its flight, so it is looked up again through
                // its reference.
                SupplyItem* c = ref.Get();
                if (!c) return;
                c->inFlight = false;
                // `area` is a plain pointer and may be used only while storeLife still finds the
                // component.
                CrateStore* a = storeLife.Get() ? area : nullptr;
                if (placed && a) {
                    a->Settle(c);
                    return;
                }
                // Without a reserved place, or with the store gone, the crate becomes a falling
                // body where it landed. Only a store that still stands is then told of it.
                c->Loosen();
                if (a) a->AddItem(c);
            });
    }
}

GW_REGISTER_COMPONENT(SupplyTrolley);

}  // namespace gw
