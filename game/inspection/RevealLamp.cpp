/*
 * Switches the light object, the glowing glass and the reveal effect together through Shine, on at
 * the press and off at the release. The light object's active flag is the lamp's only record of
 * being on, and IsShining reads it back.
 */
#include "game/inspection/RevealLamp.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/RevealController.h"
#include "game/survivors/SurvivorSpawner.h"

namespace gw {

void RevealLamp::Visit(FieldVisitor& v) {
    Tool::Visit(v);
    GW_FIELD(v, lightObject);
    GW_FIELD(v, lampRenderer);
    GW_FIELD(v, revealEffect);
}

void RevealLamp::Awake() {
    if (GameObject* light = lightObject.Get()) light->SetActive(false);
}

void RevealLamp::UseStart() {
    Tool::UseStart();
    Shine(true);
}

void RevealLamp::UseEnd() {
    Tool::UseEnd();
    Shine(false);
}

void RevealLamp::Unequip() {
    // Shine(false) clears the flag that IsShining reads, so when OnDisable follows it finds the
    // lamp dark and leaves the effect alone.
    if (IsShining()) Shine(false);
    Tool::Unequip();
}

void RevealLamp::OnDisable() {
    if (IsShining()) Shine(false);
}

RevealController* RevealLamp::Effect() {
    if (RevealController* effect = revealEffect.Get()) return effect;
    // Looked up when first needed and then kept, so later calls skip the spawner.
    if (auto* spawner = SurvivorSpawner::Existing()) revealEffect = spawner->dissolveController;
    return revealEffect.Get();
}

void RevealLamp::Shine(bool on) {
    if (GameObject* light = lightObject.Get()) light->SetActive(on);
    if (MeshRenderer* r = lampRenderer.Get()) {
        // Edited on the renderer's own copies and set back as its material list.
        std::vector<std::shared_ptr<Material>> list = r->materials();
        if (static_cast<int>(list.size()) > kGlowMaterial && list[kGlowMaterial]) {
            if (on)
                list[kGlowMaterial]->EnableKeyword("_EMISSION");
            else
                list[kGlowMaterial]->DisableKeyword("_EMISSION");
            r->SetMaterials(std::move(list));
        }
    }
    // The effect is switched even when the light or the renderer is missing.
    if (RevealController* effect = Effect()) effect->SetState(on ? 1 : 0);
}

bool RevealLamp::IsShining() const {
    const GameObject* light = lightObject.Get();
    return light && light->activeSelf();
}

GW_REGISTER_COMPONENT(RevealLamp);

}  // namespace gw
