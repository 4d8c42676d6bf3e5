#pragma once
// Carries the player from one scene to the next behind a loading panel with a progress bar.
// Kept across scene changes; the panel goes 0.5 s after the new scene has loaded.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/DelayTimer.h"
#include "engine/core/GameObject.h"
#include "game/core/SceneSingleton.h"

namespace gw {

class CanvasGroup;
class Slider;
struct AsyncOperation;

class SceneLoader final : public Component, public SceneSingleton<SceneLoader> {
    GW_COMPONENT(SceneLoader)
public:
    static constexpr float kHideDelay = 0.5f;

    Ref<CanvasGroup> panel;
    Ref<Slider> progressBar;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// Shows the panel and loads the scene in the background, then lets it in.
    void Load(const std::string& sceneName);
    bool IsShown() const;

private:
    Routine Track(std::shared_ptr<AsyncOperation> load);
    void OnSceneLoaded(int buildIndex);

    std::shared_ptr<AsyncOperation> pendingLoad_;
    std::uint64_t seenScenes_ = 0;
    TimerHandle hideTimer_ = 0;
};

}  // namespace gw
