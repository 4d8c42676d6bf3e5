/*
 * Runs the lever's cycle as a chain of callbacks. Interact lights the lamps and swings the lever;
 * its completion raises GasReleased and starts the hold timer, which calls SwingBack to dim the
 * lamps and return the lever. busy stays set from the pull to the end of the return, 0.6 + 1 + 0.6
 * = 2.2 s with a lever, and CanInteract refuses meanwhile.
 */
#include "game/player/QuarantineSwitch.h"

#include "engine/core/Tween.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/AudioManager.h"
#include "game/core/GameUtils.h"
#include "game/days/DayManager.h"
#include "game/ui/HintPanel.h"

namespace gw {

namespace {

void PlaySwitch() {
    if (AudioManager* audio = AudioManager::Instance()) audio->Play("Switch");
}

// Starts from the present alpha after stopping the lamp's other tweens, so a fade cut short goes
// on without a jump. Lamps without a second material are skipped.
void FadeLamp(MeshRenderer* lamp, float alpha, float time) {
    if (!lamp || lamp->materials().size() < 2) return;
    std::shared_ptr<Material> m = lamp->materials()[1];
    const float from = m->color().a;
    tween::KillAll(lamp);
    tween::Float(lamp, from, alpha, time, [m](float a) {
        Color c = m->color();
        c.a = a;
        m->SetColor(c);
    });
}

// A lamp made from a primitive has one material: it gets its glow pass here, at rest.
void EnsureGlow(MeshRenderer* lamp, const Color& glow) {
    if (!lamp || lamp->materials().size() >= 2) return;
    // Slot 0 has to be filled first: the glow must land at index 1, where FadeLamp and LampAlpha
    // look for it.
    if (lamp->materials().empty()) lamp->material();
    auto pass = Material::Colored(glow, shaders::kUnlit);
    pass->SetTransparent(true);
    lamp->materials().push_back(pass);
}

}  // namespace

// After every Awake, so the lamps have made their body material from the primitive.
void QuarantineSwitch::Start() {
    // The alpha of glowColour is not used; the lamp rests at kLampRestAlpha.
    const Color glow(glowColour.r, glowColour.g, glowColour.b, kLampRestAlpha);
    EnsureGlow(lampA.Get(), glow);
    EnsureGlow(lampB.Get(), glow);
}

void QuarantineSwitch::Visit(FieldVisitor& v) {
    GW_FIELD(v, lever);
    GW_FIELD(v, lampA);
    GW_FIELD(v, lampB);
    GW_FIELD(v, glowColour);
}

void QuarantineSwitch::OnDestroy() {
    // The hold timer's callback keeps a plain pointer to the switch, so it must not fire after
    // this.
    DelayTimer::Cancel(holdTimer_);
}

std::string QuarantineSwitch::GetHint() {
    return GameUtils::Localize("CONTEXT_PRESS");
}

float QuarantineSwitch::LampAlpha(const MeshRenderer* lamp) {
    if (!lamp || lamp->sharedMaterials.size() < 2 || !lamp->sharedMaterials[1]) return 0.f;
    return lamp->sharedMaterials[1]->color().a;
}

void QuarantineSwitch::FadeLamps(float alpha) {
    FadeLamp(lampA.Get(), alpha, kLampFadeTime);
    FadeLamp(lampB.Get(), alpha, kLampFadeTime);
}

void QuarantineSwitch::Interact(Collider*) {
    const DayManager* days = DayManager::Existing();
    // A missing DayManager counts as too early. busy stays clear, so the notice can be asked for
    // again.
    if (!days || days->Day() < kFirstDay) {
        if (HintPanel* hints = HintPanel::Existing())
            hints->ShowMessage(GameUtils::Localize("BASE_QUARANTINE_DAMPER_TUTORIAL"), kNoticeTime);
        return;
    }
    PlaySwitch();
    busy = true;
    FadeLamps(1.f);
    // The lever's tweens belong to the lever: they call back only while the switch exists.
    Ref<QuarantineSwitch> self(this);
    auto pulled = [self] {
        QuarantineSwitch* me = self.Get();
        if (!me) return;
        me->GasReleased.Invoke();
        me->holdTimer_ = DelayTimer::Register(
            kHoldTime, [me] { me->SwingBack(); }, {}, false, false, me);
    };
    if (Transform* t = lever.Get()) {
        tween::KillAll(t);
        tween::LocalRotate(t, math::Euler(170.f, 0.f, 0.f), kLeverTime)
            .SetEase(Ease::OutSine)
            .OnComplete(pulled);
    } else {
        // Without a lever the gas comes at once, and the cycle lasts only the hold time.
        pulled();
    }
}

void QuarantineSwitch::SwingBack() {
    PlaySwitch();
    FadeLamps(kLampRestAlpha);
    if (Transform* t = lever.Get()) {
        Ref<QuarantineSwitch> self(this);
        tween::LocalRotate(t, math::Euler(-170.f, 0.f, 0.f), kLeverTime)
            .SetEase(Ease::OutSine)
            .OnComplete([self] {
                // Until this callback runs, the switch refuses another pull.
                if (QuarantineSwitch* me = self.Get()) me->busy = false;
            });
    } else {
        busy = false;
    }
}

GW_REGISTER_COMPONENT(QuarantineSwitch);

}  // namespace gw
