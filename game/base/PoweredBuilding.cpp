/*
 * Holds a building's power switch. Both setters go through Apply, which updates the state, the
 * lights and the listeners; only SetPowered then asks the base manager to recompute the power.
 */
#include "game/base/PoweredBuilding.h"

#include "game/base/BaseManager.h"

namespace gw {

void PoweredBuilding::Visit(FieldVisitor& v) {
    Building::Visit(v);
    GW_FIELD(v, powerUse);
    GW_FIELD(v, lights);
}

void PoweredBuilding::DoBuy() {
    Building::DoBuy();
    if (BaseManager* base = BaseManager::Existing()) base->RecomputePower(loading);
}

void PoweredBuilding::SetPowered(bool value) {
    Apply(value);
    if (BaseManager* base = BaseManager::Existing()) base->RecomputePower(false);
}

void PoweredBuilding::SetPoweredQuiet(bool isConnect) {
    Apply(isConnect);
}

void PoweredBuilding::Apply(bool value) {
    // Stored before the event, so a listener calling Powered() gets the new value. The event fires
    // even when the value is unchanged.
    powered_ = value;
    for (const Ref<GameObject>& light : lights)
        if (GameObject* go = light.Get()) go->SetActive(value);
    poweredChanged.Invoke(value);
}

GW_REGISTER_COMPONENT(PoweredBuilding);

}  // namespace gw
