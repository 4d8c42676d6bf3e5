#include "game/player/SupplyItem.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameUtils.h"
#include "game/days/DayManager.h"
#include "game/player/CrateHolders.h"
#include "game/player/Interactor.h"
#include "game/player/SupplyItemBounds.h"
#include "game/player/SupplyTrolley.h"

namespace gw {

namespace {

// Only a crate held by the thing it leaves is let go; one already taken over by another
// (the trolley it was dropped onto from a shelf) keeps its new parent.
void Unparent(Transform* crate, const Component* owner, const Transform* area) {
    const Transform* holder = owner ? owner->transform() : area;
    if (crate->parent() && crate->parent()->IsChildOf(holder)) crate->SetParent(nullptr, true);
}

/// A shelf of the kind that is switched on: where a crate without a home shelf goes back.
CrateShelf* ShelfOfKind(SupplyKind kind) {
    std::vector<CrateShelf*> shelves;
    SceneManager::FindObjectsOfType(shelves, true);
    for (CrateShelf* shelf : shelves) {
        const auto* component = dynamic_cast<const Component*>(shelf);
        if (shelf->StockKind() == kind && component && component->enabled()) return shelf;
    }
    return nullptr;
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

void SupplyItem::Hold() {
    held = true;
    if (Rigidbody* b = body.Get()) {
        b->SetIsKinematic(true);
        b->SetVelocity(Vector3(0));
        b->SetAngularVelocity(Vector3(0));
    }
}

void SupplyItem::Loosen() {
    held = false;
    if (Rigidbody* b = body.Get()) {
        b->SetIsKinematic(false);
        b->SetVelocity(Vector3(0));
        b->SetAngularVelocity(Vector3(0));
    }
}

bool SupplyItem::IsLost() const {
    const Vector3 p = transform()->position();
    if (const SupplyItemBounds* bounds = SupplyItemBounds::Existing()) return !bounds->Contains(p);
    return p.y < kFallLimit;
}

void SupplyItem::FixedUpdate() {
    // Only a loose crate can get lost; held, flying and carried ones go where they are taken.
    if (free && !held && !inFlight && IsLost()) ReturnToShelf();
}

CrateShelf* SupplyItem::HomeShelf() const {
    return dynamic_cast<CrateShelf*>(homeShelf.Get());
}

void SupplyItem::LeaveTrolley() {
    std::vector<SupplyTrolley*> trolleys;
    SceneManager::FindObjectsOfType(trolleys, true);
    for (SupplyTrolley* trolley : trolleys)
        if (trolley->Holds(this)) trolley->RemoveItem(this);
}

void SupplyItem::ReturnToShelf() {
    CrateShelf* shelf = HomeShelf() ? HomeShelf() : ShelfOfKind(kind);
    if (!shelf) {
        Log("SupplyItem: " + gameObject()->name + " is lost and has no shelf to go back to");
        return;
    }
    tween::KillAll(transform());
    inFlight = false;
    LeaveTrolley();
    transform()->SetParent(nullptr, true);
    shelf->TakeBack(this);
}

std::string SupplyItem::GetHint() {
    return GameUtils::Localize("CONTEXT_TAKE");
}

bool SupplyItem::CanInteract() {
    if (inFlight) return false;
    const DayManager* days = DayManager::Existing();
    if (days && days->Day() == 3) return days->TutorialStep() > 8;
    return free;
}

void SupplyItem::Interact(Collider*) {
    // Taken into the hands: off its shelf or the trolley's bed, a body again.
    tween::KillAll(transform());
    inFlight = false;
    if (CrateShelf* shelf = HomeShelf(); shelf && shelf->Holds(this)) shelf->RemoveItem(this);
    LeaveTrolley();
    if (held) {
        transform()->SetParent(nullptr, true);
        Loosen();
    }
    if (Interactor* interactor = Interactor::Existing()) interactor->StartCarry(this);
    free = false;
}

void SupplyItem::Release(Collider*) {
    free = true;
    // Let go over the trolley's bed: it is loaded there.
    if (Collider* cart = cartArea_.Get(); cart && !inFlight) {
        transform()->SetParent(cart->transform(), true);
        if (SupplyTrolley* trolley = cart->gameObject()->GetComponentInParent<SupplyTrolley>())
            trolley->AddItem(this);
    }
}

void SupplyItem::OnTriggerEnter(Collider* other) {
    if (!other) return;
    GameObject* go = other->gameObject();
    if (go->CompareTag("BaseArea")) {
        if (CrateStore* store = go->GetComponentInParent<CrateStore>()) store->AddItem(this);
    } else if (go->CompareTag("CartArea")) {
        cartArea_ = Ref<Collider>(other);
        // A crate in the hands is loaded when it is let go; one flying from a shelf when it
        // lands.
        if (!free || inFlight) return;
        transform()->SetParent(go->transform(), true);
        if (SupplyTrolley* trolley = go->GetComponentInParent<SupplyTrolley>())
            trolley->AddItem(this);
    }
}

void SupplyItem::OnTriggerExit(Collider* other) {
    if (!other) return;
    GameObject* go = other->gameObject();
    if (go->CompareTag("BaseArea")) {
        if (CrateStore* store = go->GetComponentInParent<CrateStore>()) store->RemoveItem(this);
    } else if (go->CompareTag("CartArea")) {
        if (cartArea_.Get() == other) cartArea_.Reset();
        SupplyTrolley* trolley = go->GetComponentInParent<SupplyTrolley>();
        Unparent(transform(), trolley, go->transform());
        if (trolley) trolley->RemoveItem(this);
    } else if (go->CompareTag("ShelveArea")) {
        CrateShelf* shelf = go->GetComponentInParent<CrateShelf>();
        Unparent(transform(), dynamic_cast<Component*>(shelf), go->transform());
        if (shelf) shelf->RemoveItem(this);
    }
}

GW_REGISTER_COMPONENT(SupplyItem);

}  // namespace gw
