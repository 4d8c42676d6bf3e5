#pragma once
// Engine internals shared by the core's source files.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <pcg_random.hpp>

#include "engine/core/DelayTimer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/io/Json.h"

namespace gw {

struct Engine::State {
    // Clock.
    double time = 0;
    double unscaledTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    std::uint64_t frame = 0;
    double fixedAccumulator = 0;
    bool inFixedStep = false;
    float fixedDeltaTime = 0.02f;

    pcg32 rng{1u};

    // The components not started yet, in creation order (those on inactive objects wait here
    // until they are first active); null slots are compacted later.
    std::vector<Component*> unstarted;
    // The hierarchy generation the unstarted list was last looked through at (0: look again).
    std::uint64_t startCheckedGeneration = 0;
    // The same, for each per-frame hook: only the components whose class has it.
    std::vector<Component*> updaters, lateUpdaters, fixedUpdaters;
    bool componentsDirty = false;
    // While a file loads, new components wait here and wake together once references resolve.
    std::vector<Component*>* awakeSink = nullptr;

    struct RoutineEntry {
        Ref<Component> owner;
        RoutineId id = 0;
        Routine routine;
        bool stopped = false;
    };
    std::vector<RoutineEntry> routines;
    RoutineId nextRoutineId = 1;

    struct Timer {
        TimerHandle id = 0;
        float duration = 0;
        double start = 0;
        bool realTime = false;
        bool looped = false;
        bool hasOwner = false;
        bool done = false;
        Ref<Object> owner;
        std::function<void()> onComplete;
        std::function<void(float)> onUpdate;
    };
    std::vector<Timer> timers;
    TimerHandle nextTimerId = 1;

    /// What a tween moves: a transform's own value (kept in the tween, so starting one
    /// allocates nothing) or, for Custom, whatever its callbacks do.
    enum class TweenKind : std::uint8_t {
        Custom,
        Move,
        LocalMove,
        Rotate,
        LocalRotate,
        LocalEuler,
        Scale,
        Jump
    };
    struct TweenData {
        std::uint64_t id = 0;
        TweenKind kind = TweenKind::Custom;
        Vector3 fromVector{0.f}, toVector{0.f};
        Quaternion fromRotation{1.f, 0.f, 0.f, 0.f}, toRotation{1.f, 0.f, 0.f, 0.f};
        float jumpPower = 0.f;
        int jumps = 1;
        Ref<Object> target;
        bool hasTarget = false;
        float duration = 0;
        float delay = 0;
        float elapsed = 0;
        Ease ease = kDefaultEase;
        bool unscaled = false;
        bool started = false;
        bool finished = false;
        std::function<void()> onStart;
        std::function<void(float)> apply;
        std::function<void()> onComplete;
    };
    std::vector<TweenData> tweens;
    std::uint64_t nextTweenId = 1;

    struct PendingDestroy {
        Ref<Object> target;
        Object* raw = nullptr;
        double at = 0;
    };
    std::vector<PendingDestroy> destroyQueue;

    std::unique_ptr<Scene> activeScene;
    std::unique_ptr<Scene> persistentScene;
    std::string pendingSceneLoad;
    std::shared_ptr<AsyncOperation> asyncLoad;
    Json asyncDoc;
    bool asyncParsed = false;

    std::unordered_map<std::string, Json> prefabCache;

    double Now(bool real) const { return real ? unscaledTime : time; }
};

namespace detail {
struct CoreAccess {
    static std::vector<std::unique_ptr<Component>>& Components(GameObject* g) {
        return g->components_;
    }
    static Transform*& Parent(Transform* t) { return t->parent_; }
    /// After the parent was changed through Parent(): the world pose is to be worked out again.
    static void Moved(Transform* t) { t->MarkSubtreeMoved(++moveCount); }
    static std::vector<Transform*>& Children(Transform* t) { return t->children_; }
    static void SetScene(GameObject* g, Scene* s) { g->scene_ = s; }
};
}  // namespace detail

/// Wakes a component: Awake, then OnEnable when it is active and enabled.
void WakeComponent(Component* c);
/// Runs OnDisable/OnDestroy and unregisters a component that is about to be freed.
void RetireComponent(Component* c);
void RegisterComponent(Component* c);

}  // namespace gw
