#pragma once
// The game's icon on its window (the taskbar and the window switcher show it).
struct SDL_Window;

namespace gw::platform {

/// Sets the window's icon from the content's icons/gatewarden-64.png; logs and leaves the
/// system's default when the file cannot be read.
void SetWindowIcon(SDL_Window* window);

}  // namespace gw::platform
