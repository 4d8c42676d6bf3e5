// The base's part of the night: the health of the gate and of the convoy that the zombies
// strike. The one that breaks raises GateBroken or ConvoyBroken; the attack director that
// runs the night loses it then.
#include "game/base/BaseManager.h"
#include "game/ui/DefenseHud.h"

namespace gw {

namespace {

void ShowHealth(float value, float maximum) {
    if (DefenseHud* hud = DefenseHud::Existing())
        hud->SetHealth(maximum > 0.f ? value / maximum : 0.f);
}

}  // namespace

void BaseManager::SetGateHealth(float value) {
    gateHealth_ = value;
    ShowHealth(gateHealth_, gateHealthMax);
}

void BaseManager::SetConvoyHealth(float value) {
    convoyHealth_ = value;
    ShowHealth(convoyHealth_, convoyHealthMax);
}

void BaseManager::ResetGateHealth() {
    SetGateHealth(gateHealthMax);
}

void BaseManager::ResetConvoyHealth() {
    SetConvoyHealth(convoyHealthMax);
}

void BaseManager::DamageGate(float damage) {
    // Blows struck in the same frame as the breaking one (or after it) lose nothing more.
    if (gateHealth_ <= 0.f) return;
    SetGateHealth(gateHealth_ - damageFactor * damage);
    if (gateHealth_ <= 0.f) GateBroken.Invoke();
}

void BaseManager::DamageConvoy(float damage) {
    if (convoyHealth_ <= 0.f) return;
    SetConvoyHealth(convoyHealth_ - damage);
    if (convoyHealth_ <= 0.f) ConvoyBroken.Invoke();
}

}  // namespace gw
