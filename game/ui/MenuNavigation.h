#pragma once
// Keyboard and controller focus on every screen: the arrows, Tab and the d-pad move the focus,
// Return and pad A press the focused control (see engine/ui/Focus.h). Outside the game scene
// Esc and pad B also go back: the settings or the layout editor close. Kept across scene
// changes beside the settings menu; in the game scene the pause menu takes Esc.
#include "engine/core/GameObject.h"

namespace gw {

class MenuNavigation final : public Component {
    GW_COMPONENT(MenuNavigation)
public:
    void Update() override;

    /// Esc among the menus kept across scenes: the key bindings, else the layout editor, else
    /// the settings close. True when one did.
    static bool CloseFrontMenu();
    /// A key bindings row waits for its key: no key is for navigation or going back.
    static bool KeysTaken();
};

}  // namespace gw
