/*
 * Moves the computer between dark, waiting and ready by toggling three panels, a pooled task
 * marker and two flags. SetEnabled(true) starts the cycle, and Interact then passes control to
 * EvacuationLineUp. The line-up answers through SetReady and ends the cycle with SetEnabled(false)
 * once sorting is over.
 */
#include "game/inspection/EvacuationComputer.h"

#include "game/core/GameUtils.h"
#include "game/inspection/EvacuationLineUp.h"
#include "game/player/CameraRig.h"
#include "game/player/PlayerController.h"
#include "game/ui/HintPanel.h"
#include "game/ui/MarkerPool.h"
#include "game/ui/TaskMarker.h"

namespace gw {

namespace {

void Show(const Ref<GameObject>& ref, bool shown) {
    if (GameObject* go = ref.Get()) go->SetActive(shown);
}

}  // namespace

void EvacuationComputer::Visit(FieldVisitor& v) {
    GW_FIELD(v, screenPanel);
    GW_FIELD(v, waitingPanel);
    GW_FIELD(v, readyPanel);
    GW_FIELD(v, markerAnchor);
    GW_FIELD(v, viewPoint);
}

void EvacuationComputer::Awake() {
    // Dark until the day's last survivor is done.
    Show(screenPanel, false);
    Show(waitingPanel, false);
    Show(readyPanel, true);
}

void EvacuationComputer::OnDestroy() {
    ReleaseMarker();
}

void EvacuationComputer::ReleaseMarker() {
    // The reference is dropped even when no pool exists any more, so a second call finds nothing
    // to release.
    if (TaskMarker* m = marker.Get())
        if (MarkerPool* pool = MarkerPool::Existing()) pool->Release(m);
    marker.Reset();
}

void EvacuationComputer::SetEnabled(bool value) {
    switchedOn_ = value;
    Show(screenPanel, value);
    Show(waitingPanel, value);
    Show(readyPanel, !value);
    // Releasing first keeps a repeated switch-on from holding two markers, since the reference
    // remembers just one.
    ReleaseMarker();
    if (!value) return;
    if (MarkerPool* pool = MarkerPool::Existing()) {
        Transform* anchor = markerAnchor.Get() ? markerAnchor.Get() : transform();
        marker = Ref<TaskMarker>(pool->Acquire(anchor));
    }
}

void EvacuationComputer::SetReady() {
    ready = true;
    Show(waitingPanel, false);
    Show(readyPanel, true);
}

std::string EvacuationComputer::GetHint() {
    return GameUtils::Localize("CONTEXT_EVACUATION_PC");
}

void EvacuationComputer::Interact(Collider*) {
    if (HintPanel* hint = HintPanel::Existing()) hint->HideHint();
    if (PlayerController* player = PlayerController::Existing()) player->SetControlEnabled(false);
    if (CameraRig* rig = CameraRig::Current())
        rig->FocusOn(viewPoint.Get() ? viewPoint.Get() : transform());
    // Must come before the line-up begins: EvacueeReachedPlace ignores arrivals while this flag is
    // set, so a leftover true would drop the residents' reports.
    ready = false;
    if (EvacuationLineUp* line = EvacuationLineUp::Existing()) line->BeginEvacuationLineUp();
}

GW_REGISTER_COMPONENT(EvacuationComputer);

}  // namespace gw
