/*
 * Switches the flashlight through its modes. Update reads the button and calls Cycle, which
 * advances mode and tells the HUD; Apply then brings the light and lamp target in line with it.
 * Start applies the initial mode as well, whatever state the scene gave them.
 */
#include "game/player/Flashlight.h"

#include "engine/input/Input.h"
#include "engine/render/Light.h"
#include "game/core/AudioManager.h"
#include "game/player/LampTarget.h"
#include "game/ui/CheckpointHud.h"

namespace gw {

void Flashlight::Visit(FieldVisitor& v) {
    GW_FIELD(v, light);
    GW_FIELD(v, firstColour);
    GW_FIELD(v, secondColour);
    GW_FIELD(v, lampTarget);
    GW_FIELD(v, isEnabled);
}

void Flashlight::Start() {
    Apply();
}

void Flashlight::Update() {
    // isEnabled gates the button alone; a direct call to Cycle still switches.
    if (!isEnabled || !Input::GetButtonDown("flashlightButton")) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->Play("FlashLight");
    Cycle();
}

void Flashlight::Cycle() {
    mode = mode >= 2 ? 0 : mode + 1;
    if (CheckpointHud* hud = CheckpointHud::Existing()) hud->SetSwitchIndicator(mode);
    Apply();
}

void Flashlight::Apply() {
    Light* l = light.Get();
    LampTarget* target = lampTarget.Get();
    // Each case sets both the light and the target, so the result does not depend on the mode
    // before.
    switch (mode) {
        case 1:
            if (l) {
                l->SetEnabled(true);
                l->color = firstColour;
            }
            if (target) target->SetEnabled(false);
            break;
        case 2:
            if (l) {
                l->SetEnabled(true);
                l->color = secondColour;
            }
            if (target) target->SetEnabled(true);
            break;
        default:
            if (l) l->SetEnabled(false);
            if (target) target->SetEnabled(false);
            break;
    }
}

GW_REGISTER_COMPONENT(Flashlight);

}  // namespace gw
