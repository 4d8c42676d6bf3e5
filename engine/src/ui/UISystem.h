#pragma once
// Per-engine state of the UI: screen size, pointers, the click hook, reusable buffers.
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Screen.h"
#include "engine/ui/WidgetTree.h"

namespace gw::ui {

struct PointerState {
    bool down = false;
    Vector2 position{0};
    Vector2 pressPosition{0};
    /// The first handler of the object that took the pointer when it went down (may be null).
    Ref<Component> press;
    /// Handlers receiving drags and the up: those of the press object and any swiped-in ones.
    std::vector<Ref<Component>> trackers;
};

class UISystem final : public EngineSystem {
public:
    int screenWidth = Screen::kDefaultWidth;
    int screenHeight = Screen::kDefaultHeight;
    float interfaceScale = 1.f;
    float textScale = 1.f;
    float textMinimumAt1080 = 0.f;
    std::function<void(Component*)> clickHook;
    std::map<int, PointerState> pointers;
    /// Scratch list for hit tests; valid only until the next hit test.
    std::vector<WidgetView> widgets;

    void OnFrameStart(float) override { RebuildLayouts(); }

    /// The current engine's UI state, or null without an engine.
    static UISystem* Current() {
        return Engine::HasCurrent() ? &Engine::Current().Service<UISystem>() : nullptr;
    }
};

}  // namespace gw::ui
