/*
 * Runs the registered handlers on the first Quit, then asks the engine to stop. Handlers and the
 * quitting flag live in a service of the current engine; without an engine, calls do nothing.
 */
#include "engine/platform/Application.h"

#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace gw::Application {

namespace {

struct Handler {
    // Separates a handler registered without an owner, which runs regardless, from one whose owner
    // is gone, which is skipped.
    bool owned = false;
    Ref<Object> owner;
    std::function<void()> run;
};

struct QuitState final : EngineSystem {
    std::vector<Handler> handlers;
    bool quitting = false;
};

QuitState* State() {
    return Engine::HasCurrent() ? &Engine::Current().Service<QuitState>() : nullptr;
}

}  // namespace

void AddQuitHandler(Object* owner, std::function<void()> handler) {
    if (QuitState* st = State(); st && handler)
        st->handlers.push_back({owner != nullptr, Ref<Object>(owner), std::move(handler)});
}

void Quit() {
    QuitState* st = State();
    if (!st) return;
    if (!st->quitting) {
        // Set before the handlers run, so one that calls Quit itself does not re-enter this block.
        st->quitting = true;
        // A handler may add another; those wait for a Quit of their own.
        std::vector<Handler> now = std::move(st->handlers);
        st->handlers.clear();
        for (Handler& h : now)
            if (!h.owned || h.owner) h.run();
    }
    Engine::Current().RequestQuit();
}

bool IsQuitting() {
    QuitState* st = State();
    return st && st->quitting;
}

}  // namespace gw::Application
