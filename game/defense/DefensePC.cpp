/*
 * Takes the computer from armed to used. SetArmed keeps the flag, the lit screen and the task
 * marker in step; Interact takes the player's controls, moves the camera and starts a timer; when
 * that fires, Open disarms the computer, shows the preparation screen and gives the camera back.
 */
#include "game/defense/DefensePC.h"

#include "engine/core/Scene.h"
#include "game/core/AudioManager.h"
#include "game/core/GameUtils.h"
#include "game/days/DayManager.h"
#include "game/defense/DefensePrepScreen.h"
#include "game/player/CameraRig.h"
#include "game/player/PlayerController.h"
#include "game/ui/HintPanel.h"
#include "game/ui/MarkerPool.h"
#include "game/ui/TaskMarker.h"

namespace gw {

void DefensePC::Visit(FieldVisitor& v) {
    GW_FIELD(v, screenPanel);
    GW_FIELD(v, viewPoint);
}

void DefensePC::OnDestroy() {
    // The timer's callback uses this object, so it is cancelled before the object goes.
    DelayTimer::Cancel(openTimer_);
}

void DefensePC::SetArmed(bool value) {
    armed_ = value;
    if (GameObject* screen = screenPanel.Get()) screen->SetActive(value);
    if (value) {
        // Arming an armed computer keeps the marker it already holds instead of taking a second
        // one from the pool.
        if (!taskMarker_.Get())
            if (auto* pool = MarkerPool::Instance())
                taskMarker_ = Ref<TaskMarker>(pool->Acquire(transform()));
    } else if (TaskMarker* marker = taskMarker_.Get()) {
        if (auto* pool = MarkerPool::Existing()) pool->Release(marker);
        taskMarker_ = {};
    }
}

std::string DefensePC::GetHint() {
    return GameUtils::Localize("DEFENSE_PC_START_INTRO");
}

void DefensePC::Interact(Collider*) {
    // armed_ stays true until Open runs 1.5 seconds later, so the pending timer is what stops a
    // second press from starting the sequence again.
    if (!armed_ || DelayTimer::IsPending(openTimer_)) return;
    if (DayManager* days = DayManager::Existing();
        days && days->Day() == 3 && days->TutorialStep() == 10)
        if (auto* hint = HintPanel::Existing()) hint->HideHint();
    if (PlayerController* player = PlayerController::Existing()) player->SetControlEnabled(false);
    if (CameraRig* rig = CameraRig::Current(); rig && viewPoint.Get())
        rig->FocusOn(viewPoint.Get());
    openTimer_ = DelayTimer::Register(
        kOpenDelay, [this] { Open(); }, {}, false, false, this);
}

void DefensePC::Open() {
    SetArmed(false);
    if (auto* prep = DefensePrepScreen::Instance()) prep->SetVisible(true);
    if (CameraRig* rig = CameraRig::Current()) rig->ReleaseFocus();
    if (auto* audio = AudioManager::Existing()) audio->Stop("Alarm");
}

GW_REGISTER_COMPONENT(DefensePC);

}  // namespace gw
