/*
 * Shows the won-night panel and leads out of it. Awake wires the button and hides the panel;
 * Continue raises MorningRequested and then hides it again.
 */
#include "game/defense/VictoryPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/AudioManager.h"
#include "game/ui/DefenseHud.h"

namespace gw {

void VictoryPanel::Visit(FieldVisitor& v) {
    GW_FIELD(v, panel);
    GW_FIELD(v, continueButton);
}

void VictoryPanel::Awake() {
    if (Button* b = continueButton.Get()) b->onClick.AddListener(this, [this] { Continue(); });
    if (CanvasGroup* group = panel.Get()) group->SetShown(false);
}

void VictoryPanel::Show(bool isActive) {
    if (CanvasGroup* group = panel.Get()) group->SetShown(isActive);
    // Hiding stops here: the HUD is not brought back and no sound is started.
    if (!isActive) return;
    if (auto* hud = DefenseHud::Existing()) hud->SetVisible(false);
    if (auto* audio = AudioManager::Existing()) audio->Stop("BattleZombie");
}

bool VictoryPanel::IsShown() const {
    const CanvasGroup* group = panel.Get();
    // An unset panel counts as not shown.
    return group && group->IsShown();
}

void VictoryPanel::Continue() {
    if (auto* audio = AudioManager::Existing()) audio->Play("ButtonClick");
    MorningRequested.Invoke();
    Show(false);
}

GW_REGISTER_COMPONENT(VictoryPanel);

}  // namespace gw
