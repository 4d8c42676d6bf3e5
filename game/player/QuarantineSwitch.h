#pragma once
// The lever that gasses the quarantine: pulled from day 3 on, it removes everyone held in
// quarantine, lights its two lamps and swings back. Before day 3 it only says so.
#include <string>

#include "engine/core/DelayTimer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Event.h"
#include "game/player/Interactable.h"

namespace gw {

class MeshRenderer;

class QuarantineSwitch final : public Component, public Interactable {
    GW_COMPONENT(QuarantineSwitch)
public:
    /// The lever is down: the gas clears the quarantine.
    ui::Event<> GasReleased;
    static constexpr int kFirstDay = 3;
    static constexpr float kNoticeTime = 3.f;
    static constexpr float kLampFadeTime = 0.5f;
    static constexpr float kLeverTime = 0.6f;
    static constexpr float kHoldTime = 1.f;
    static constexpr float kLampRestAlpha = 0.4f;

    // Scene settings.
    Ref<Transform> lever;
    /// Lamps whose second material fades.
    Ref<MeshRenderer> lampA;
    Ref<MeshRenderer> lampB;
    /// The glow pass given to a lamp that has only its body material.
    Color glowColour{1.f, 0.2f, 0.1f, 1.f};

    bool busy = false;

    void Visit(FieldVisitor& v) override;
    void Start() override;
    void OnDestroy() override;

    std::string GetHint() override;
    bool CanInteract() override { return !busy; }
    void Interact(Collider* collider) override;
    bool IsEngaged() override { return false; }
    void Release(Collider*) override {}

    /// Alpha of a lamp's second material (0 when it has none).
    static float LampAlpha(const MeshRenderer* lamp);

private:
    void FadeLamps(float alpha);
    void SwingBack();
    TimerHandle holdTimer_ = 0;
};

}  // namespace gw
