#pragma once
// A push button: a click (pointer down and up over it) while interactable runs the click
// hook, then onClick.
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace gw {

class Button final : public Selectable {
    GW_COMPONENT(Button)
public:
    ui::Event<> onClick;

    /// What a successful click does (hook, then listeners), without any hit test.
    void Press();

    void OnPointerClick(const ui::PointerEvent& e) override;
};

}  // namespace gw
