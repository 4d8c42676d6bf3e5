/*
 * Runs an engine's lifetime, the order of work within a frame, and the clock and random numbers
 * read through Time and Random. The constructor makes the engine current and the destructor hands
 * that back to the one before it, so nested engines should end in reverse order of creation. Step
 * drives a frame: pending Starts, fixed steps, Update, routines, timers, tweens, LateUpdate, then
 * queued destruction and scene loads. The component lists it walks may grow or have slots set to
 * null during a pass, and are compacted at the end of the step.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "EngineState.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace gw {

namespace {
Engine* gCurrent = nullptr;
}

Engine::Engine(EngineConfig config) : config_(std::move(config)), state_(std::make_unique<State>()) {
    previous_ = gCurrent;
    gCurrent = this;
    state_->fixedDeltaTime = config_.fixedDeltaTime;
    state_->rng.seed(config_.seed);
}

Engine::~Engine() {
    // Components and services may call Engine::Current() while they shut down, so it has to name
    // this engine even if another one was current.
    gCurrent = this;
    // Scenes go first so components can still reach the services while they shut down.
    for (Scene* s : {state_->activeScene.get(), state_->persistentScene.get()}) {
        if (!s) continue;
        for (EngineSystem* sys : serviceOrder_) sys->OnSceneUnloading(*s);
        s->DestroyAll();
    }
    state_->activeScene.reset();
    state_->persistentScene.reset();
    state_->routines.clear();
    state_->timers.clear();
    state_->tweens.clear();
    // The last entry in serviceOrder_ goes first. Each service is taken out of the order, the
    // slots and the map before it is freed, so none of the three still holds it while its
    // destructor runs.
    while (!serviceOrder_.empty()) {
        EngineSystem* sys = serviceOrder_.back();
        serviceOrder_.pop_back();
        std::replace(slots_.begin(), slots_.end(), sys, static_cast<EngineSystem*>(nullptr));
        for (auto it = services_.begin(); it != services_.end(); ++it) {
            if (it->second.get() == sys) {
                auto owned = std::move(it->second);
                services_.erase(it);
                owned.reset();
                break;
            }
        }
    }
    gCurrent = previous_;
}

Engine& Engine::Current() {
    assert(gCurrent && "no engine is running");
    return *gCurrent;
}

bool Engine::HasCurrent() { return gCurrent != nullptr; }

std::size_t Engine::NextServiceSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

// Only the first failure is logged and kept, so errors that follow from it do not replace the
// cause.
void Engine::Fail(std::string message) {
    if (failure_.empty()) {
        LogError(message);
        failure_ = std::move(message);
    }
}

namespace {

template <class Fn>
void ForEachComponent(std::vector<Component*>& list, Fn&& fn) {
    // New components added during the pass wait for the next frame.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c || c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        fn(c);
    }
}

}  // namespace

void Engine::RunFixedSteps() {
    State& st = *state_;
    st.fixedAccumulator += st.deltaTime;
    const float fixedDt = st.fixedDeltaTime;
    // Never spiral: at most a quarter second of physics per frame.
    int budget = std::max(1, static_cast<int>(0.25f / fixedDt));
    // With a 0.02 s step the budget is 12, so a 1 s frame runs 12 steps (0.24 s) and the other
    // 0.76 s is dropped below instead of burdening later frames. The small epsilon lets a step run
    // when rounding leaves the accumulator just short of it.
    while (st.fixedAccumulator + 1e-9 >= fixedDt && budget-- > 0) {
        st.fixedAccumulator -= fixedDt;
        st.inFixedStep = true;
        ForEachComponent(st.fixedUpdaters, [](Component* c) { c->FixedUpdate(); });
        for (std::size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->OnFixedStep(fixedDt);
        st.inFixedStep = false;
    }
    if (budget <= 0) st.fixedAccumulator = 0;
}

void RunRoutines(Engine::State& st);
void RunTimers(Engine::State& st);
void RunTweens(Engine::State& st);
void ProcessDestroyQueue(Engine::State& st);
void ProcessSceneLoads(Engine& engine, Engine::State& st);

void Engine::Step(float deltaTime) {
    Engine* saved = gCurrent;
    gCurrent = this;
    State& st = *state_;
    st.unscaledDeltaTime = deltaTime;
    st.deltaTime = deltaTime * st.timeScale;
    st.unscaledTime += deltaTime;
    st.time += st.deltaTime;
    ++st.frame;

    // Start before the first Update (and before the first FixedUpdate). A component waiting
    // for its Start can only become ready through a change of the hierarchy (it is made, its
    // object activated, it is enabled), so while the hierarchy holds still there is nothing
    // to look at.
    if (st.startCheckedGeneration != HierarchyGeneration()) {
        const std::uint64_t generation = HierarchyGeneration();
        const std::size_t count = st.unstarted.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = st.unstarted[i];
            if (!c || c->started_ || c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->Start();
        }
        // Started ones leave the list; those added by a Start wait after the others.
        auto& list = st.unstarted;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] && (i >= count || !list[i]->started_)) list[kept++] = list[i];
        list.resize(kept);
        // A Start that changed the hierarchy may have readied others: they start next frame.
        st.startCheckedGeneration = HierarchyGeneration() == generation ? generation : 0;
    }
    RunFixedSteps();
    for (std::size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->OnFrameStart(st.deltaTime);
    // A component that became active after the Start pass is skipped here until it has had its
    // Start.
    ForEachComponent(st.updaters, [](Component* c) {
        if (c->started_) c->Update();
    });
    RunRoutines(st);
    RunTimers(st);
    RunTweens(st);
    ForEachComponent(st.lateUpdaters, [](Component* c) {
        if (c->started_) c->LateUpdate();
    });
    for (std::size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->OnFrameEnd(st.deltaTime);
    ProcessDestroyQueue(st);
    ProcessSceneLoads(*this, st);
    // RetireComponent only sets slots to null, because it can be called while a list is being
    // walked. The passes of this step are over by now, so the slots can be removed.
    if (st.componentsDirty) {
        for (auto* list : {&st.unstarted, &st.updaters, &st.lateUpdaters, &st.fixedUpdaters})
            list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
        st.componentsDirty = false;
    }
    gCurrent = saved;
}

// ---- Time ----
float Time::time() { return static_cast<float>(Engine::Current().state().time); }
double Time::timeAsDouble() { return Engine::Current().state().time; }
// Inside a fixed step this gives the step's length, elsewhere the scaled frame time, so code
// shared by Update and FixedUpdate can use it in both.
float Time::deltaTime() {
    auto& st = Engine::Current().state();
    return st.inFixedStep ? st.fixedDeltaTime : st.deltaTime;
}
float Time::fixedDeltaTime() { return Engine::Current().state().fixedDeltaTime; }
float Time::unscaledTime() { return static_cast<float>(Engine::Current().state().unscaledTime); }
float Time::unscaledDeltaTime() { return Engine::Current().state().unscaledDeltaTime; }
std::uint64_t Time::frameCount() { return Engine::Current().state().frame; }
float Time::timeScale() { return Engine::Current().state().timeScale; }
// A negative scale becomes 0, which halts scaled time while unscaled time runs on.
void Time::SetTimeScale(float scale) { Engine::Current().state().timeScale = std::max(0.f, scale); }

// ---- Random ----
void Random::Seed(std::uint64_t seed) { Engine::Current().state().rng.seed(seed); }
std::uint32_t Random::NextUInt() { return Engine::Current().state().rng(); }
// The upper end is excluded: Range(2, 5) has a span of 3 and gives 2, 3 or 4. An empty or reversed
// range returns min without drawing a number, so the random sequence does not advance. The
// difference is taken in 64 bits because max - min may not fit an int.
int Random::Range(int min, int max) {
    if (max <= min) return min;
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return min + static_cast<int>(Engine::Current().state().rng(span));
}
float Random::Value() {
    // 24 random bits over [0, 1], both ends reachable.
    return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1);
}
float Random::Range(float min, float max) { return min + (max - min) * Value(); }
// Points of the cube that fall outside the ball are drawn again, which keeps the distribution
// even. About half are accepted, so the count of random numbers used varies from call to call.
Vector3 Random::InsideUnitSphere() {
    for (;;) {
        Vector3 v(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(v, v) <= 1.f) return v;
    }
}
Vector2 Random::InsideUnitCircle() {
    for (;;) {
        Vector2 v(Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(v, v) <= 1.f) return v;
    }
}

}  // namespace gw
