#pragma once
// On a mobile device at the lowest quality level, 1 s after the scene starts, every material
// of the standard lit shader is switched to the cheap one without normal maps.
#include <string>

#include "engine/core/DelayTimer.h"
#include "engine/core/GameObject.h"

namespace gw {

class ShaderDowngrade final : public Component {
    GW_COMPONENT(ShaderDowngrade)
public:
    std::string cheapShader = "SimpleLit";

    void Visit(FieldVisitor& v) override { GW_FIELD(v, cheapShader); }
    void Start() override;
    void OnDestroy() override { DelayTimer::Cancel(timer_); }

    /// The swap itself; the number of materials changed.
    int Downgrade();

private:
    TimerHandle timer_ = 0;
};

}  // namespace gw
