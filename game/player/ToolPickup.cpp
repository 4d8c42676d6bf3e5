/*
 * Hands the player a tool or the tablet and keeps a marker on it while it waits. The marker is
 * borrowed from the pool on enable and goes back on taking or disabling, whichever comes first.
 * Taking it unlocks the belt slot or shows the tablet button, then switches the object off.
 */
#include "game/player/ToolPickup.h"

#include "game/core/AudioManager.h"
#include "game/core/GameUtils.h"
#include "game/core/SceneSingleton.h"
#include "game/days/DayManager.h"
#include "game/ui/CheckpointHud.h"
#include "game/ui/HintPanel.h"
#include "game/ui/MarkerPool.h"
#include "game/ui/TabletMenu.h"
#include "game/ui/TaskMarker.h"
#include "game/ui/ToolBelt.h"

namespace gw {

namespace {
constexpr int kTestKitIndex = 4;
}

void ToolPickup::Visit(FieldVisitor& v) {
    GW_FIELD(v, toolIndex);
}

void ToolPickup::OnEnable() {
    // Enabling again must not borrow a second marker, as only one reference is kept to give back.
    if (marker_) return;
    if (MarkerPool* pool = MarkerPool::Existing())
        marker_ = Ref<TaskMarker>(pool->Acquire(transform()));
}

// A pickup switched off by the day set-up stops pointing its marker too.
void ToolPickup::OnDisable() {
    GiveMarkerBack();
}

void ToolPickup::GiveMarkerBack() {
    if (TaskMarker* m = marker_.Get())
        if (MarkerPool* pool = MarkerPool::Existing()) pool->Release(m);
    // Reset even when the pool is gone, so a second call finds nothing to release.
    marker_.Reset();
}

std::string ToolPickup::GetHint() {
    return GameUtils::Localize("CONTEXT_TAKE");
}

void ToolPickup::Interact(Collider*) {
    GiveMarkerBack();
    if (AudioManager* audio = AudioManager::Instance()) audio->Play("PickUp");
    if (toolIndex < 0) {
        if (CheckpointHud* hud = CheckpointHud::Existing())
            hud->SetButtonVisible(HudButtonKind::TabletButton, true);
    } else {
        if (toolIndex >= 1 && toolIndex <= kTestKitIndex) {
            if (HintPanel* hints = HintPanel::Existing()) hints->HideHint();
            if (toolIndex == kTestKitIndex)
                if (TabletMenu* menu = TabletMenu::Existing()) menu->ShowTestKitButton();
        }
        // Only slot 0 taken on day 2 at step 3 moves the tutorial on; at other times it is just
        // unlocked.
        if (DayManager* days = DayManager::Existing();
            toolIndex == 0 && days && days->Day() == 2 && days->TutorialStep() == 3) {
            days->SetTutorialStep(4);
            if (CheckpointHud* hud = CheckpointHud::Existing())
                hud->SetNextSurvivorInteractable(true);
        }
        if (ToolBelt* belt = SceneSingleton<ToolBelt>::Instance()) belt->UnlockTool(toolIndex);
    }
    // Comes last: switching off leads to OnDisable, whose GiveMarkerBack then finds the marker
    // already returned.
    gameObject()->SetActive(false);
}

GW_REGISTER_COMPONENT(ToolPickup);

}  // namespace gw
