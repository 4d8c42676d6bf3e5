#pragma once
// SDL events into the engine: pointers (mouse and fingers) into the UI's hit tests, keys,
// mouse motion, pads and fingers into the input module's bindings.
#include <SDL.h>

#include "engine/input/KeyCode.h"

namespace gw::input::sdl {

/// Opens the pads already plugged in.
void Start();
void Stop();
/// Around each PollEvents: per-frame deltas are reset before and published after.
void BeginFrame();
void EndFrame();
/// `scaleX/Y` turn window coordinates into drawable pixels; the drawable is w x h.
void HandleEvent(const SDL_Event& e, float scaleX, float scaleY, int width, int height);
/// Releases every held key, button and pointer (the window lost focus).
void FocusLost();
/// The key an SDL scancode stands for (None for keys the game has no name for).
KeyCode KeyFromScancode(int scancode);

}  // namespace gw::input::sdl
