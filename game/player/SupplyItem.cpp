#include "game/player/SupplyItem.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/base/SupplyArea.h"
#include "game/base/SupplyShelf.h"
#include "game/core/GameUtils.h"
#include "game/days/DayManager.h"
#include "game/player/Interactor.h"
#include "game/player/SupplyTrolley.h"

namespace gw {

namespace {

// Only a crate held by the thing it leaves is let go; one already taken over by another
// (the trolley it was dropped onto from a shelf) keeps its new parent.
void Unparent(Transform* crate, const Component* owner, const Transform* area) {
    const Transform* holder = owner ? owner->transform() : area;
    if (crate->parent() && crate->parent()->IsChildOf(holder)) crate->SetParent(nullptr, true);
}

}  // namespace

void SupplyItem::Visit(FieldVisitor& v) {
    GW_FIELD(v, kind);
    GW_FIELD(v, body);
    GW_FIELD(v, collider);
}

void SupplyItem::Awake() {
    if (!body) body = Ref<Rigidbody>(GetComponent<Rigidbody>());
    if (!collider) collider = Ref<Collider>(GetComponent<Collider>());
}

std::string SupplyItem::GetHint() {
    return GameUtils::Localize("CONTEXT_TAKE");
}

bool SupplyItem::CanInteract() {
    const DayManager* days = DayManager::Existing();
    if (days && days->Day() == 3) return days->TutorialStep() > 8;
    return free;
}

void SupplyItem::Interact(Collider*) {
    if (Interactor* interactor = Interactor::Existing()) interactor->StartCarry(this);
    free = false;
}

void SupplyItem::Release(Collider*) {
    free = true;
}

void SupplyItem::OnTriggerEnter(Collider* other) {
    if (!other) return;
    GameObject* go = other->gameObject();
    if (go->CompareTag("BaseArea")) {
        if (SupplyArea* area = go->GetComponentInParent<SupplyArea>()) area->AddItem(this);
    } else if (go->CompareTag("CartArea")) {
        transform()->SetParent(go->transform(), true);
        if (SupplyTrolley* trolley = go->GetComponentInParent<SupplyTrolley>())
            trolley->AddItem(this);
    }
}

void SupplyItem::OnTriggerExit(Collider* other) {
    if (!other) return;
    GameObject* go = other->gameObject();
    if (go->CompareTag("BaseArea")) {
        if (SupplyArea* area = go->GetComponentInParent<SupplyArea>()) area->RemoveItem(this);
    } else if (go->CompareTag("CartArea")) {
        SupplyTrolley* trolley = go->GetComponentInParent<SupplyTrolley>();
        Unparent(transform(), trolley, go->transform());
        if (trolley) trolley->RemoveItem(this);
    } else if (go->CompareTag("ShelveArea")) {
        SupplyShelf* shelf = go->GetComponentInParent<SupplyShelf>();
        Unparent(transform(), shelf, go->transform());
        if (shelf) shelf->RemoveItem(this);
    }
}

GW_REGISTER_COMPONENT(SupplyItem);

}  // namespace gw
