#pragma once
// On the lowest quality level an effect object is switched off when it starts.
#include "engine/core/GameObject.h"

namespace gw {

class ParticleSwitch final : public Component {
    GW_COMPONENT(ParticleSwitch)
public:
    /// The effect; its own object when not set.
    Ref<GameObject> effect;

    void Visit(FieldVisitor& v) override { GW_FIELD(v, effect); }
    void Start() override;
};

}  // namespace gw
