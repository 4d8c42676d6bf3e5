/*
 * Keeps a list of the colliders inside a doorway and opens or closes a door group as that list
 * fills and empties. Interact adds a collider and Release removes it, while Update drops those
 * destroyed in between.
 */
#include "game/player/AutoDoorSensor.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "game/player/DoorGroup.h"

namespace gw {

namespace {
constexpr std::size_t kCrowdRoom = 8;
}  // namespace

void AutoDoorSensor::Visit(FieldVisitor& v) {
    GW_FIELD(v, group);
    GW_FIELD(v, autoOpen);
}

void AutoDoorSensor::Awake() {
    if (!group) group = Ref<DoorGroup>(gameObject()->GetComponentInParent<DoorGroup>());
    // Room for a crowd in the doorway: people passing do not grow the list.
    inside_.reserve(kCrowdRoom);
}

std::string AutoDoorSensor::GetHint() {
    return {};
}
bool AutoDoorSensor::CanInteract() {
    return true;
}
bool AutoDoorSensor::IsEngaged() {
    return true;
}

int AutoDoorSensor::InsideCount() const {
    return static_cast<int>(std::count_if(
        inside_.begin(), inside_.end(), [](const Ref<Collider>& r) { return r.Get() != nullptr; }));
}

bool AutoDoorSensor::PruneInside() {
    const std::size_t before = inside_.size();
    inside_.erase(std::remove_if(inside_.begin(), inside_.end(),
                                 [](const Ref<Collider>& r) { return !r.Get(); }),
                  inside_.end());
    return inside_.size() != before;
}

void AutoDoorSensor::Interact(Collider* collider) {
    if (!collider) return;
    // Destroyed walkers must go before the size test below: one dead entry plus the newcomer would
    // make 2, and the door would not be opened.
    PruneInside();
    // A collider that enters twice is listed once, so a single Release is enough to remove it.
    if (std::any_of(inside_.begin(), inside_.end(),
                    [collider](const Ref<Collider>& r) { return r.Get() == collider; }))
        return;
    inside_.push_back(Ref<Collider>(collider));
    DoorGroup* g = group.Get();
    if (inside_.size() == 1 && g && !g->isOpen) g->Open(collider->transform()->position());
}

void AutoDoorSensor::Release(Collider* collider) {
    if (!collider) return;
    const auto it =
        std::find_if(inside_.begin(), inside_.end(),
                     [collider](const Ref<Collider>& r) { return r.Get() == collider; });
    if (it == inside_.end()) return;  // never came in
    inside_.erase(it);
    PruneInside();
    CloseWhenEmpty();
}

void AutoDoorSensor::CloseWhenEmpty() {
    DoorGroup* g = group.Get();
    if (inside_.empty() && g && g->isOpen) g->Close();
}

void AutoDoorSensor::Update() {
    // Closing is tried only when something was pruned, so a sensor that is simply empty does not
    // shut a door opened by other means.
    if (PruneInside()) CloseWhenEmpty();
}

GW_REGISTER_COMPONENT(AutoDoorSensor);

}  // namespace gw
