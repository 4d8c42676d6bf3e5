#pragma once
// Draws every widget the UI shows this frame into the Dear ImGui background draw list, in the
// UI's draw order: images (colour, sprite, linear and radial fills, button tints for pressed
// and disabled looks), rich-text labels (colours and bold, wrapping, alignment) and the touch
// kit's sticks, buttons and pads. Runs inside the device's overlay pass.
namespace gw {
class RenderDevice;
namespace render {
void PaintUi(RenderDevice& device);
}
}  // namespace gw
