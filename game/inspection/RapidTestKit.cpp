/*
 * Runs a test as one timed chain started by UseStart: the tube fills, then timers raise the kit
 * and light the result, lower it and make it ready again. Meanwhile inProgress makes CanUse refuse
 * another test and the equipment manager's switching flag stays set; the last timer clears both.
 * ResetTube and SetGlow(false) bring back the blank look, after a test and on Equip.
 */
#include "game/inspection/RapidTestKit.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/DelayTimer.h"
#include "engine/core/Tween.h"
#include "engine/render/MeshRenderer.h"
#include "game/inspection/EquipmentManager.h"
#include "game/inspection/ToolAim.h"
#include "game/survivors/Survivor.h"
#include "game/ui/CheckpointHud.h"

namespace gw {

void RapidTestKit::Visit(FieldVisitor& v) {
    Tool::Visit(v);
    GW_FIELD(v, sampleTube);
    GW_FIELD(v, kitRenderer);
    GW_FIELD(v, readDistance);
    GW_FIELD(v, readLayers);
    GW_FIELD(v, tubeRestScale);
    GW_FIELD(v, cleanColour);
    GW_FIELD(v, infectedColour);
    VisitClip(v, "sampleClip", sampleClip);
    GW_FIELD(v, charges);
}

void RapidTestKit::SetCharges(int value) {
    charges = value;
    if (auto* hud = CheckpointHud::Existing()) hud->SetTestKitCount(value);
}

bool RapidTestKit::CanUse() {
    return charges > 0 && !inProgress && !busy;
}

void RapidTestKit::UseStart() {
    Survivor* survivor = ToolAim::AimedSurvivor(readDistance, readLayers);
    if (!survivor) return;
    // Read once at the press and carried by value through the callbacks, so the result does not
    // depend on the survivor still being there seconds later.
    const bool infected = survivor->Profile().isInfected;
    if (auto* equipment = EquipmentManager::Existing()) equipment->SetSwitching(true);
    SetCharges(charges - 1);
    inProgress = true;
    Tool::UseStart();
    AudioSource* source = audioSource.Get();
    if (source && sampleClip.Get()) source->PlayOneShot(sampleClip.Get());

    Transform* tube = sampleTube.Get();
    // The callbacks run later, so each gets the kit anew from this reference and stops if it is
    // gone.
    Ref<RapidTestKit> self(this);
    auto afterFill = [self, infected] {
        RapidTestKit* kit = self.Get();
        if (!kit) return;
        // All three timers count from the full tube, not from one another: with the 2.5 s fill
        // they fire about 2.8, 4.0 and 4.5 s after the press.
        DelayTimer::Register(
            kShowAt,
            [self, infected] {
                RapidTestKit* k = self.Get();
                if (!k) return;
                k->MoveToPose(k->heldPosition, k->heldRotation, {}, [self, infected] {
                    if (RapidTestKit* shown = self.Get())
                        shown->SetGlow(true, infected ? shown->infectedColour : shown->cleanColour);
                });
            },
            {}, false, false, kit);
        DelayTimer::Register(
            kPutDownAt,
            [self] {
                if (RapidTestKit* k = self.Get())
                    k->MoveToPose(k->stowedPosition, k->stowedRotation);
            },
            {}, false, false, kit);
        DelayTimer::Register(
            kDoneAt,
            [self] {
                RapidTestKit* k = self.Get();
                if (!k) return;
                k->MoveToPose(k->heldPosition, k->heldRotation);
                k->ResetTube();
                k->SetGlow(false);
                // Undoes the SetSwitching(true) of UseStart; without it tool switches would stay
                // blocked.
                if (auto* equipment = EquipmentManager::Existing()) equipment->SetSwitching(false);
                k->inProgress = false;
            },
            {}, false, false, kit);
    };
    if (tube) {
        // Only z grows, from 0.1 to 1 with the default rest scale; x and y keep their values.
        const Vector3 full(tube->localScale().x, tube->localScale().y, 1.f);
        tween::Scale(tube, full, kFillTime).SetEase(Ease::Linear).OnComplete(afterFill);
    } else {
        // Without a tube the wait is the same, so the result comes no sooner.
        DelayTimer::Register(kFillTime, afterFill, {}, false, false, this);
    }
}

void RapidTestKit::UseEnd() {}

void RapidTestKit::Equip() {
    ResetTube();
    SetGlow(false);
    Tool::Equip();
}

void RapidTestKit::ResetTube() {
    if (Transform* tube = sampleTube.Get()) {
        tween::KillAll(tube);
        tube->SetLocalScale(tubeRestScale);
    }
}

void RapidTestKit::SetGlow(bool on, const Color& colour) {
    MeshRenderer* r = kitRenderer.Get();
    if (!r) return;
    auto& list = r->materials();
    // Index 2 needs at least three materials; with fewer nothing lights, though the test still
    // runs on.
    if (static_cast<int>(list.size()) <= kGlowMaterial || !list[kGlowMaterial]) return;
    Material& glow = *list[kGlowMaterial];
    if (on) {
        glow.EnableKeyword("_EMISSION");
        glow.SetColor("_EmissionColor", colour);
    } else {
        glow.DisableKeyword("_EMISSION");
    }
}

bool RapidTestKit::IsGlowing() const {
    MeshRenderer* r = kitRenderer.Get();
    if (!r) return false;
    const auto& list = r->materials();
    return static_cast<int>(list.size()) > kGlowMaterial && list[kGlowMaterial] &&
           list[kGlowMaterial]->IsKeywordEnabled("_EMISSION");
}

GW_REGISTER_COMPONENT(RapidTestKit);

}  // namespace gw
