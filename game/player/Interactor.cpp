/*
 * Lets the player use, carry and drive things. Update handles a single state per frame, in the
 * order leaving, driving, carrying, looking. While looking, it casts along the view, keeps the
 * prompt current and passes a press on to the target; StartCarry and StartDriving switch to a
 * lasting state that a later press ends. The enabled interactor also supplies the ray the tools
 * aim along.
 */
#include "game/player/Interactor.h"

#include "engine/core/Tween.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameUtils.h"
#include "game/core/SceneSingleton.h"
#include "game/player/AimView.h"
#include "game/player/Interactable.h"
#include "game/player/PlayerController.h"
#include "game/player/SupplyItem.h"
#include "game/player/SupplyTrolley.h"
#include "game/ui/CheckpointHud.h"
#include "game/ui/DrivingPanel.h"
#include "game/ui/ToolBelt.h"

namespace gw {

namespace {

Ref<Interactor> gViewOwner;  // the interactor whose view the tools aim along

PlayerController* PlayerOf(const Component* c) {
    if (auto* p = c->GetComponent<PlayerController>()) return p;
    return PlayerController::Existing();
}

void SetHudVisible(bool visible) {
    if (CheckpointHud* hud = CheckpointHud::Existing()) hud->SetVisible(visible);
}

}  // namespace

void Interactor::Visit(FieldVisitor& v) {
    GW_FIELD(v, reach);
    GW_FIELD(v, rayMask);
    GW_FIELD(v, view);
    GW_FIELD(v, marker);
}

void Interactor::OnEnable() {
    gViewOwner = Ref<Interactor>(this);
    // The source outlives this call, so it holds a Ref and answers false once the interactor is
    // gone.
    Ref<Interactor> self(this);
    AimView::SetSource([self](Ray& out) {
        const Interactor* i = self.Get();
        return i && i->ViewRay(out);
    });
}

void Interactor::OnDisable() {
    // An interactor enabled later has taken over the view, and its source must stay.
    if (gViewOwner.Get() == this) {
        AimView::SetSource({});
        gViewOwner.Reset();
    }
}

// Climbs from the collider to the root, so a collider on a child part finds the interactable on
// its parent. The nearest object wins, and on one object the first component.
Interactable* Interactor::InteractableOf(Collider* collider) {
    if (!collider) return nullptr;
    for (Transform* t = collider->transform(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (!c->IsDestroyed())
                if (auto* i = dynamic_cast<Interactable*>(c.get())) return i;
    return nullptr;
}

bool Interactor::ViewRay(Ray& out) const {
    const Transform* v = view.Get();
    if (!v) return false;
    out = Ray(v->position(), v->forward());
    return true;
}

Interactable* Interactor::Aimed(RaycastHit* hitOut) const {
    Ray ray;
    if (!ViewRay(ray)) return nullptr;
    RaycastHit hit;
    if (!Physics::Raycast(ray.origin, ray.direction, reach, hit, rayMask)) return nullptr;
    // Filled in for whatever was hit, even if the result is null because nothing there is
    // interactable.
    if (hitOut) *hitOut = hit;
    return InteractableOf(hit.collider);
}

SupplyItem* Interactor::Carried() const {
    return carried_.Get();
}
SupplyTrolley* Interactor::Trolley() const {
    return trolley_.Get();
}

void Interactor::Update() {
    // Input is ignored until the player has reached the exit, so a second press cannot restart the
    // way out.
    if (leaving_) return;
    if (driving_) {
        SupplyTrolley* t = trolley_.Get();
        if (GameUtils::ReleasePressed() && t && t->IsEngaged()) StopDriving();
        return;
    }
    // A crate that ceases to exist empties the reference, and the next frame goes back to looking.
    if (SupplyItem* crate = carried_.Get()) {
        Ray ray;
        if (ViewRay(ray))
            GameUtils::DriveBodyTowards(ray.GetPoint(carryDistance_), crate->body.Get(),
                                        kCarryPower, 1.f);
        // Let go: it falls with the velocity it has.
        if (GameUtils::InteractPressed()) {
            crate->Release(nullptr);
            carried_.Reset();
        }
        // Returning here keeps the press that dropped the crate from also picking it up again in
        // LookingFrame.
        return;
    }
    LookingFrame();
}

void Interactor::LookingFrame() {
    Interactable* aimed = Aimed();
    if (!aimed || !aimed->CanInteract()) {
        const std::string refusal = aimed ? aimed->RefusalHint() : std::string();
        ShowPrompt(!refusal.empty(), refusal);
        return;
    }
    ShowPrompt(true, aimed->GetHint());
    if (GameUtils::InteractPressed() && aimed->CanInteract()) {
        // Counted and noted before the call, so both are up to date while Interact runs.
        ++useCount_;
        lastUsed_ = aimed;
        aimed->Interact(nullptr);
    }
}

void Interactor::ShowPrompt(bool visible, const std::string& text) {
    // The HUD is told about changes only; the text makes no difference while the prompt is hidden.
    if (visible == promptShown_ && (!visible || text == promptText_)) return;
    promptShown_ = visible;
    promptText_ = visible ? text : std::string();
    if (CheckpointHud* hud = CheckpointHud::Existing())
        hud->SetButtonVisible(HudButtonKind::InteractPrompt, visible, promptText_);
}

void Interactor::StartCarry(SupplyItem* supplyItem) {
    if (!supplyItem) return;
    carried_ = Ref<SupplyItem>(supplyItem);
    const Vector3 from = view ? view->position() : transform()->position();
    const Rigidbody* body = supplyItem->body.Get();
    // Measured to the body, since that is what Update drives; the crate keeps the distance it had
    // when taken.
    carryDistance_ = math::Distance(
        from, body ? body->transform()->position() : supplyItem->transform()->position());
    // The prompt stays up without a text: the interact button now drops the crate.
    promptShown_ = false;
    ShowPrompt(true, {});
}

void Interactor::StartDriving(SupplyTrolley* trolley) {
    if (!trolley) return;
    trolley_ = Ref<SupplyTrolley>(trolley);
    driving_ = true;
    PlayerController* player = PlayerOf(this);
    if (player) player->SetControlEnabled(false);
    SetHudVisible(false);
    if (ToolBelt* belt = SceneSingleton<ToolBelt>::Existing(); belt && belt->ToolInHand())
        belt->SelectTool(-1);

    Transform* me = transform();
    Transform* seat = trolley->seat ? trolley->seat.Get() : trolley->transform();
    tween::KillAll(me);
    // Parented before the tween, so localPosition is the way left to the seat and the player
    // follows a trolley that moves meanwhile.
    me->SetParent(seat, true);
    // The time comes from the distance, so the player moves at kSeatSpeed from near or far; the
    // turns last as long.
    const float t = glm::length(me->localPosition()) / kSeatSpeed;
    if (Transform* holder = player ? player->CameraHolder() : nullptr)
        tween::LocalRotate(holder, Quaternion(1, 0, 0, 0), t);
    tween::LocalRotate(me, Quaternion(1, 0, 0, 0), t);
    tween::LocalMove(me, Vector3(0), t).OnComplete([] {
        if (DrivingPanel* panel = DrivingPanel::Existing()) panel->SetVisible(true);
    });
}

void Interactor::StopDriving() {
    driving_ = false;
    // Takes over from driving_ at once and holds Update back until `done` runs.
    leaving_ = true;
    if (DrivingPanel* panel = DrivingPanel::Existing()) panel->SetVisible(false);
    Transform* me = transform();
    tween::KillAll(me);
    me->SetParent(nullptr, true);
    SupplyTrolley* trolley = trolley_.Get();
    Transform* exit =
        trolley ? (trolley->exitPoint ? trolley->exitPoint.Get() : trolley->transform()) : nullptr;
    auto done = [this] {
        leaving_ = false;
        SetHudVisible(true);
        if (PlayerController* player = PlayerOf(this)) player->SetControlEnabled(true);
        // Looked up again, as the trolley may have gone during the move; it is released before the
        // reference is dropped.
        if (SupplyTrolley* t = trolley_.Get()) t->Release(nullptr);
        trolley_.Reset();
    };
    // With the trolley gone there is nowhere to move to, so control and HUD come back on the spot.
    if (!exit) {
        done();
        return;
    }
    // Upright again: only the heading of the seat is kept.
    const Vector3 forward = me->forward();
    // Facing straight up or down leaves no heading to build a rotation from, so the present one
    // stays.
    if (glm::length(Vector2(forward.x, forward.z)) > 1e-4f)
        me->SetRotation(math::LookRotation({forward.x, 0, forward.z}));
    const Vector3 to = exit->position();
    tween::Move(me, to, math::Distance(me->position(), to) / kSeatSpeed).OnComplete(done);
}

void Interactor::SetMarkerVisible(bool isActive) {
    if (GameObject* m = marker.Get()) m->SetActive(isActive);
}

GW_REGISTER_COMPONENT(Interactor);

}  // namespace gw
