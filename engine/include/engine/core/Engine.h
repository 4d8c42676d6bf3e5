#pragma once
// The main loop: owns scenes, time, timers, routines, tweens, the game generator and the
// engine services (physics, navigation, audio, rendering, input, UI). One Engine is current
// at a time; the static facades (Time, Random, SceneManager, DelayTimer, tween) reach it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace gw {

class Scene;
class Component;

/// A service with per-frame hooks, created on first use through Engine::Service<T>().
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// After every component's FixedUpdate, once per fixed step (physics steps here).
    virtual void OnFixedStep(float /*fixedDeltaTime*/) {}
    /// Before components' Update each frame.
    virtual void OnFrameStart(float /*deltaTime*/) {}
    /// After components' LateUpdate each frame (audio mixing, drawing).
    virtual void OnFrameEnd(float /*deltaTime*/) {}
    /// Before a scene's objects are destroyed by a scene change or engine shutdown.
    virtual void OnSceneUnloading(Scene& /*scene*/) {}
};

struct EngineConfig {
    /// Root of the content (scenes, prefabs, ui, locale, names).
    std::filesystem::path contentDir = GW_DATA_DIR;
    std::uint64_t seed = 1;
    float fixedDeltaTime = 0.02f;
    bool headless = true;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    const EngineConfig& config() const { return config_; }
    bool headless() const { return config_.headless; }

    /// One frame of `deltaTime` unscaled seconds.
    void Step(float deltaTime);

    template <class T>
    T& Service() {
        // Asked many times a frame (the screen size, the physics world): a slot per class.
        const std::size_t slot = ServiceSlot<T>();
        if (slot < slots_.size() && slots_[slot]) return static_cast<T&>(*slots_[slot]);
        auto key = std::type_index(typeid(T));
        auto it = services_.find(key);
        T* raw = nullptr;
        if (it == services_.end()) {
            auto owned = std::make_unique<T>();
            raw = owned.get();
            serviceOrder_.push_back(raw);
            services_.emplace(key, std::move(owned));
        } else {
            raw = static_cast<T*>(it->second.get());
        }
        if (slot >= slots_.size()) slots_.resize(slot + 1, nullptr);
        slots_[slot] = raw;
        return *raw;
    }
    template <class T>
    T* FindService() const {
        const std::size_t slot = ServiceSlot<T>();
        if (slot < slots_.size() && slots_[slot]) return static_cast<T*>(slots_[slot]);
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    /// A fatal error (a scene that cannot load): the program reports it and exits 1.
    void Fail(std::string message);
    const std::string& failure() const { return failure_; }
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    /// Tells every service that the scene's objects are about to go.
    void NotifySceneUnloading(Scene& scene) {
        for (std::size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->OnSceneUnloading(scene);
    }

    struct State;
    State& state() { return *state_; }

private:
    void RunFixedSteps();
    EngineConfig config_;
    std::unique_ptr<State> state_;
    std::unordered_map<std::type_index, std::unique_ptr<EngineSystem>> services_;
    std::vector<EngineSystem*> serviceOrder_;
    /// Services by ServiceSlot<T>(); null where not made yet (or already gone).
    std::vector<EngineSystem*> slots_;
    static std::size_t NextServiceSlot();
    template <class T>
    static std::size_t ServiceSlot() {
        static const std::size_t slot = NextServiceSlot();
        return slot;
    }
    std::string failure_;
    bool quitRequested_ = false;
    Engine* previous_ = nullptr;
};

}  // namespace gw
