#pragma once
// Radio behaviour for toggles: switching one member on switches the others off. Without
// allowSwitchOff, clicking the member that is on leaves it on.
#include <vector>

#include "engine/core/GameObject.h"

namespace gw {

class Toggle;

class ToggleGroup final : public Component {
    GW_COMPONENT(ToggleGroup)
public:
    bool allowSwitchOff = false;

    void Visit(FieldVisitor& v) override;

    /// Switches every other active member off (with their notifications).
    void NotifyToggleOn(Toggle* toggle);
    bool AnyTogglesOn() const;
    /// Active members, in the order they joined.
    void GetToggles(std::vector<Toggle*>& out) const;

private:
    friend class Toggle;
    void SwitchOthersOff(Toggle* toggle, bool notify);
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace gw
