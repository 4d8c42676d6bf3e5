/*
 * Forwards the enter and exit events of this trigger to its trolley, found among the parents on
 * waking unless the scene sets it; without a trolley the events are dropped.
 */
#include "game/player/TrolleyTrigger.h"

#include "game/player/SupplyTrolley.h"

namespace gw {

void TrolleyTrigger::Visit(FieldVisitor& v) {
    GW_FIELD(v, trolley);
}

void TrolleyTrigger::Awake() {
    if (!trolley) trolley = Ref<SupplyTrolley>(gameObject()->GetComponentInParent<SupplyTrolley>());
}

void TrolleyTrigger::OnTriggerEnter(Collider* other) {
    if (SupplyTrolley* t = trolley.Get()) t->OnOwnTriggerEnter(other);
}

void TrolleyTrigger::OnTriggerExit(Collider* other) {
    if (SupplyTrolley* t = trolley.Get()) t->OnOwnTriggerExit(other);
}

GW_REGISTER_COMPONENT(TrolleyTrigger);

}  // namespace gw
