// The content budget at the base's busiest views: the real game scene drawn at 1280 x 720 by
// the real renderer (SDL's offscreen GL driver; Mesa llvmpipe here), triangles and draw calls
// per frame as counters (with the shadow pass's share and the world's alone), frames per
// second as the rate, at the highest quality level. The art direction allows 100 k triangles
// and 300 draw calls on screen.
//
// Views: the desk with a full queue; the yard towards the checkpoint with survivors about;
// the residential block full (80); the evacuation line-up full (84) from the computer's
// view; the gate's approach from the drone with a crowd of 40 turned bodies (zombies are the
// survivors' bodies).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/Localization.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UI.h"
#include "game/core/GameUtils.h"
#include "game/core/QualitySetup.h"
#include "game/core/SceneLoader.h"
#include "game/player/CameraRig.h"
#include "game/player/PlayerController.h"
#include "game/survivors/Survivor.h"
#include "game/survivors/SurvivorLod.h"
#include "game/survivors/SurvivorSpawner.h"

namespace {

using namespace gw;

struct View {
    const char* name;
    Vector3 eye;
    Vector3 target;
    int crowd;        // survivors placed for the view
    Vector3 crowdAt;  // where the crowd stands: a grid round this point
    float spacing;
};

// The five busiest views of the base.
const View kViews[] = {
    {"desk_queue", {0.3f, 1.62f, -11.55f}, {0.05f, 1.5f, -13.f}, 6, {0.f, 0.f, -16.5f}, 1.5f},
    {"yard_to_checkpoint", {12.f, 1.65f, 4.f}, {0.f, 1.2f, -12.f}, 20, {2.f, 0.f, -4.f}, 1.6f},
    {"block_full", {-7.4f, 1.65f, 1.2f}, {-13.f, 1.f, 8.f}, 80, {-12.f, 0.f, 7.5f}, 0.95f},
    {"evacuation_line", {8.5f, 3.2f, -0.2f}, {1.f, 0.8f, 6.f}, 84, {1.5f, 0.f, 7.5f}, 1.3f},
    {"gate_night_drone", {0.f, 11.f, -14.f}, {0.f, 0.f, -40.f}, 40, {0.f, 0.f, -38.f}, 1.4f},
};

struct Game {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<platform::Window> window;
    std::vector<GameObject*> crowd;

    void Step() {
        window->PollEvents();
        engine->Step(1 / 60.f);
        window->Present();
    }
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t <= seconds; t += 1 / 60.f) {
            if (done()) return true;
            Step();
        }
        return done();
    }
};

Game* TheGame() {
    static std::unique_ptr<Game> game = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        auto g = std::make_unique<Game>();
        const char* tmp = std::getenv("TMPDIR");
        Paths::SetDataDir(std::string(tmp ? tmp : "/tmp") + "/gatewarden-render-budget");
        std::string error;
        if (!Paths::EnsureDataDir(error)) return std::unique_ptr<Game>();
        Preferences::Reload();
        // The content is counted at the highest quality level (the most shadow casters),
        // whatever this machine would start at; GW_BUDGET_LEVEL picks another.
        const char* level = std::getenv("GW_BUDGET_LEVEL");
        Preferences::SetInt(QualitySetup::kQualityKey, level ? std::atoi(level) : 2);
        Localization::Reload();
        EngineConfig cfg;
        cfg.headless = false;
        cfg.seed = 3;
        g->engine = std::make_unique<Engine>(cfg);
        platform::WindowConfig wc;
        wc.width = 1280;
        wc.height = 720;
        wc.vsync = false;
        wc.visible = false;
        g->window = platform::Window::Open(wc, &error);
        if (!g->window) return std::unique_ptr<Game>();
        SceneManager::LoadScene("BootScene");
        auto scene = [] { return SceneManager::GetActiveScene()->name(); };
        if (!g->RunUntil([&] { return scene() == "MainMenuScene"; }, 3.f))
            return std::unique_ptr<Game>();
        g->Step();
        if (!ui::Click("MainMenu/newGameButton").ok()) return std::unique_ptr<Game>();
        if (!g->RunUntil([&] { return scene() == "GameScene"; }, 5.f))
            return std::unique_ptr<Game>();
        g->RunUntil([] { return !SceneLoader::Instance()->IsShown(); }, 3.f);
        // The camera is placed by hand: the player's rig lets go of it.
        if (auto* player = SceneManager::FindObjectOfType<PlayerController>())
            player->SetEnabled(false);
        if (auto* rig = SceneManager::FindObjectOfType<CameraRig>()) rig->SetEnabled(false);
        return g;
    }();
    return game.get();
}

/// Survivors of mixed looks standing in a grid round `at`.
void PlaceCrowd(Game& g, const View& view) {
    for (GameObject* go : g.crowd) Destroy(go);
    g.crowd.clear();
    g.Step();
    SurvivorSpawner* spawner = SurvivorSpawner::Instance();
    if (!spawner) return;
    const int perRow = view.crowd >= 40 ? 10 : 4;
    for (int i = 0; i < view.crowd; ++i) {
        const Sex sex = i % 2 ? Sex::Male : Sex::Female;
        Survivor* s = spawner->CreateSurvivorOfSex(sex);
        if (!s) return;
        SurvivorSaveRecord r;
        r.sex = static_cast<int>(sex);
        r.profile.firstName = "Crowd";
        r.profile.age = 30 + i % 40;
        r.hairColour = {0.3f, 0.2f, 0.12f, 1.f};
        r.beardColour = r.hairColour;
        const int row = i / perRow, col = i % perRow;
        r.position = view.crowdAt + Vector3((col - perRow * 0.5f) * view.spacing, 0.f,
                                            (row - view.crowd / perRow * 0.5f) * view.spacing);
        r.rotation = Quaternion(1, 0, 0, 0);
        r.bedIndex = -1;
        r.fatness = static_cast<float>(i * 37 % 100);
        const int parts[kBodySlotCount] = {i % 2, (i / 2) % 2, i % 3, sex == Sex::Male ? i % 2 : -1,
                                           i % 3, (i / 3) % 3, i % 2, i % 4 == 3 ? -1 : i % 3};
        for (int slot = 0; slot < kBodySlotCount; ++slot)
            if (parts[slot] >= 0) r.bodyParts.push_back({slot, parts[slot], {0}});
        s->Restore(r);
        g.crowd.push_back(s->gameObject());
    }
    g.RunUntil(
        [&g] {
            for (GameObject* go : g.crowd)
                if (!go->GetComponent<Survivor>()->isRestored) return false;
            return true;
        },
        5.f);
}

void BM_BusiestViews(benchmark::State& state) {
    Game* g = TheGame();
    if (!g) {
        state.SkipWithError("the game scene did not come up in an offscreen GL window");
        return;
    }
    const View& view = kViews[state.range(0)];
    PlaceCrowd(*g, view);
    Camera* cam = Camera::main();
    if (!cam) {
        state.SkipWithError("no main camera");
        return;
    }
    // Counted as a graphics card draws the content: a software renderer's depth pre-pass
    // would count every opaque triangle twice.
    Renderer::Get().depthPrepass = false;
    cam->transform()->SetPosition(view.eye);
    cam->transform()->LookAt(view.target);
    g->Step();
    // GW_BUDGET_SHOTS=dir saves each view as dir/<view>.png, to look at what the budget costs.
    if (const char* dir = std::getenv("GW_BUDGET_SHOTS")) {
        Renderer::Get().RequestScreenshot(std::string(dir) + "/" + view.name + ".png");
        g->Step();
    }
    for (auto _ : state) g->Step();
    const FrameStats& s = Renderer::Get().lastFrameStats();
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["triangles"] = double(s.triangles);
    state.counters["visible"] = s.visibleRenderers;
    state.counters["survivors"] = view.crowd;
    // How the bodies are drawn: merged into one mesh each, and their mean triangles.
    int merged = 0;
    long long mergedTriangles = 0;
    for (GameObject* go : g->crowd)
        if (auto* lod = go->GetComponent<SurvivorLod>(); lod && lod->IsMerged()) {
            ++merged;
            if (MeshRenderer* r = lod->MergedRenderer(); r && r->mesh)
                mergedTriangles += r->mesh->triangleCount();
        }
    state.counters["merged"] = merged;
    state.counters["mergedTriangles"] = merged ? double(mergedTriangles) / merged : 0.0;
    // Where the triangles go: the shadow map's share, and the world without the crowd.
    const FrameStats all = s;
    Renderer& renderer = Renderer::Get();
    const bool shadows = renderer.shadowsEnabled;
    renderer.shadowsEnabled = false;
    g->Step();
    state.counters["shadowTriangles"] = double(all.triangles - s.triangles);
    renderer.shadowsEnabled = shadows;
    for (GameObject* go : g->crowd) go->SetActive(false);
    g->Step();
    state.counters["worldTriangles"] = double(s.triangles);
    state.counters["worldDrawCalls"] = s.drawCalls;
    for (GameObject* go : g->crowd) go->SetActive(true);
    g->Step();
    state.SetLabel(view.name);
}

BENCHMARK(BM_BusiestViews)
    ->ArgName("view")
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
