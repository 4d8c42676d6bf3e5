#pragma once
// The buttons of the checkpoint HUD, in their fixed order.
namespace gw {

enum class HudButtonKind {
    InteractPrompt = 0,
    ButtonA = 1,  // run toggle
    ButtonB = 2,  // crouch toggle
    ButtonC = 3,  // zoom toggle
    UseTool = 4,
    TabletButton = 5,
};

}  // namespace gw
