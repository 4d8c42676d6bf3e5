/*
 * Fades a group of objects by moving one shared amount between 0 and 1 and writing it to the
 * dissolve value of their mesh renderers. SetState picks the end to move to, and Update takes the
 * steps. Registered objects are held by references that may go empty when the object is gone.
 */
#include "engine/render/RevealController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

namespace gw {

GW_REGISTER_COMPONENT(RevealController);

void RevealController::SetState(int value) {
    state_ = value > 0 ? 1 : 0;
}

void RevealController::Register(GameObject* object) {
    if (!object || IsRegistered(object)) return;
    objects_.emplace_back(object);
    // A newcomer takes the current amount at once, because Update pushes only when the amount
    // changes.
    Push(object, amount_);
}

void RevealController::Unregister(GameObject* object) {
    if (!object) return;
    auto it = std::find_if(objects_.begin(), objects_.end(),
                           [&](const Ref<GameObject>& r) { return r.Get() == object; });
    if (it == objects_.end()) return;
    objects_.erase(it);
    Push(object, 0.f);  // whatever leaves the effect gets its ordinary look back
}

bool RevealController::IsRegistered(const GameObject* object) const {
    return object && std::any_of(objects_.begin(), objects_.end(),
                                 [&](const Ref<GameObject>& r) { return r.Get() == object; });
}

int RevealController::registeredCount() const {
    return static_cast<int>(std::count_if(objects_.begin(), objects_.end(),
                                          [](const Ref<GameObject>& r) { return bool(r); }));
}

void RevealController::Push(GameObject* object, float value) const {
    std::vector<MeshRenderer*> renderers;
    object->GetComponentsInChildren(renderers, true);
    for (MeshRenderer* r : renderers) r->dissolve = value;
}

void RevealController::Update() {
    // Push uses the object without a null check, so dead references must go first.
    std::erase_if(objects_, [](const Ref<GameObject>& r) { return !r; });
    float target = state_ > 0 ? 1.f : 0.f;
    // With a transitionTime of 0.5 and a frame of 0.1 the step is 0.2, about five updates end to
    // end. Zero or less jumps there in one update.
    float step = transitionTime > 0.f ? Time::deltaTime() / transitionTime : 1.f;
    float next = math::MoveTowards(amount_, target, step);
    if (next == amount_) return;
    amount_ = next;
    for (auto& r : objects_) Push(r.Get(), amount_);
}

void RevealController::Visit(FieldVisitor& v) {
    GW_FIELD(v, transitionTime);
}

}  // namespace gw
