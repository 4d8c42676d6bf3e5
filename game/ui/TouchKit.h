#pragma once
// The on-screen controls that only stand in for keys, mouse and sticks (joysticks, jump,
// crouch, run, zoom, use, fire, the drone's up and down). On a desktop with no touch screen
// they are hidden so the view stays clear; the first finger on the screen brings them back.
// Controls that have no key of their own (the interact prompt, the supports) are not listed.
#include <vector>

#include "engine/core/GameObject.h"

namespace gw {

class TouchKit final : public Component {
    GW_COMPONENT(TouchKit)
public:
    // Scene settings.
    /// The controls' holders; each is switched on and off as a whole.
    std::vector<Ref<GameObject>> touchOnly;

    void Visit(FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    bool shown() const { return shown_; }

private:
    void Apply(bool show);
    bool shown_ = true;
};

}  // namespace gw
