#pragma once
// Leaving the game, from wherever it is asked: a Quit button, the window's close button, a
// stop signal, a script's quit. Before the engine is told to stop, every quit handler runs
// once, while the whole scene is still there, so the game can finish what must not be lost
// (a day already reported is committed). The scene's end (every OnDestroy) follows as usual.
#include <functional>

namespace gw {

class Object;

namespace Application {

/// Runs `handler` on the next Quit while `owner` lives (a handler without an owner stays).
void AddQuitHandler(Object* owner, std::function<void()> handler);
/// Runs the quit handlers (once; a second Quit only asks again), then Engine::RequestQuit.
void Quit();
/// Quit has run its handlers.
bool IsQuitting();

}  // namespace Application
}  // namespace gw
