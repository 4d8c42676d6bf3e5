/*
 * Raises the loading panel, fills the bar from the background load's progress and holds the new
 * scene back until that progress reaches 0.9. Load starts the coroutine Track, which lets the
 * scene in; Update then notices the change through a counter, and OnSceneLoaded starts the timer
 * that hides the panel.
 */
#include "game/core/SceneLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"

namespace gw {

namespace {

// Counts scene changes of the engine, so the loader notices every new scene (even one that
// happens to reuse the old one's memory).
class SceneChanges final : public EngineSystem {
public:
    void OnSceneUnloading(Scene&) override { ++count; }
    std::uint64_t count = 0;
};

std::uint64_t SceneChangeCount() {
    return Engine::Current().Service<SceneChanges>().count;
}

}  // namespace

void SceneLoader::Visit(FieldVisitor& v) {
    GW_FIELD(v, panel);
    GW_FIELD(v, progressBar);
}

void SceneLoader::Awake() {
    if (!transform()->parent()) SceneManager::DontDestroyOnLoad(gameObject());
    // Begins at the present count, so scene changes from before this object woke are not taken for
    // a finished load.
    seenScenes_ = SceneChangeCount();
    if (CanvasGroup* group = panel.Get()) group->SetShown(false);
}

void SceneLoader::OnDestroy() {
    DelayTimer::Cancel(hideTimer_);
}

bool SceneLoader::IsShown() const {
    const CanvasGroup* group = panel.Get();
    return group && group->IsShown();
}

void SceneLoader::Load(const std::string& sceneName) {
    if (Slider* bar = progressBar.Get()) bar->SetValue(0.f);
    if (CanvasGroup* group = panel.Get()) group->SetShown(true);
    // A hide timer left from the previous load would take the panel away during this one.
    DelayTimer::Cancel(hideTimer_);
    pendingLoad_ = SceneManager::LoadSceneAsync(sceneName);
    pendingLoad_->allowSceneActivation = false;
    StartRoutine(Track(pendingLoad_));
}

Routine SceneLoader::Track(std::shared_ptr<AsyncOperation> load) {
    while (load->progress < 0.9f) {
        // Activation is held back, so 0.9 counts as full: a progress of 0.45 shows as 0.5.
        if (Slider* bar = progressBar.Get()) bar->SetValue(load->progress / 0.9f);
        co_await NextFrame();
    }
    if (Slider* bar = progressBar.Get()) bar->SetValue(1.f);
    load->allowSceneActivation = true;
}

void SceneLoader::Update() {
    const std::uint64_t now = SceneChangeCount();
    if (now == seenScenes_) return;
    seenScenes_ = now;
    if (Scene* scene = SceneManager::GetActiveScene()) OnSceneLoaded(scene->buildIndex());
}

void SceneLoader::OnSceneLoaded(int buildIndex) {
    // The scene at index 0 leaves the panel as it is.
    if (buildIndex <= 0) return;
    pendingLoad_.reset();
    DelayTimer::Cancel(hideTimer_);
    hideTimer_ = DelayTimer::Register(
        kHideDelay,
        [this] {
            if (CanvasGroup* group = panel.Get()) group->SetShown(false);
        },
        {}, false, false, this);
}

GW_REGISTER_COMPONENT(SceneLoader);

}  // namespace gw
