#pragma once
// The supply trolley's own trigger volume: hands what it meets to the trolley it belongs to.
#include "engine/core/GameObject.h"

namespace gw {

class SupplyTrolley;

class TrolleyTrigger final : public Component {
    GW_COMPONENT(TrolleyTrigger)
public:
    /// The trolley; the nearest one in the parents when not set.
    Ref<SupplyTrolley> trolley;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;
};

}  // namespace gw
