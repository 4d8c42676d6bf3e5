// Drawing 2,000 meshes at 1280 x 720 on the offscreen GL driver (Mesa llvmpipe here):
// frames per second, draw calls and triangles per frame, with and without instancing and
// sun shadows. Then the game itself at 1280 x 720, standing at the checkpoint desk on day 1,
// at each quality level as the quality set-up applies it on this device (BM_QualityLevel),
// and what each cheap switch of the lowest level saves on its own (BM_CheapSwitch).
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "app/HeadlessLoop.h"
#include "app/ScriptInterpreter.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "engine/platform/DesktopBindings.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/core/QualitySetup.h"

namespace {

using namespace gw;

struct World {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<platform::Window> window;
};

// 2,000 props on a 50 x 40 grid: four kinds of mesh, eight materials, seen from above at an
// angle so every one is in view.
std::unique_ptr<World> Build(bool mixed) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto w = std::make_unique<World>();
    EngineConfig cfg;
    cfg.headless = false;
    w->engine = std::make_unique<Engine>(cfg);
    platform::WindowConfig wc;
    wc.width = 1280;
    wc.height = 720;
    wc.vsync = false;
    wc.visible = false;
    std::string error;
    w->window = platform::Window::Open(wc, &error);
    if (!w->window) return nullptr;

    GameObject* cam = CreateObject("Camera");
    cam->transform()->SetPosition({0, 38, -42});
    cam->transform()->SetEulerAngles({42, 0, 0});
    cam->AddComponent<Camera>()->farClipPlane = 200;
    GameObject* sun = CreateObject("Sun");
    sun->transform()->SetEulerAngles({50, 30, 0});
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->shadows = true;
    GameObject* ground = CreateObject("Ground");
    auto* g = ground->AddComponent<MeshRenderer>();
    g->mesh = Mesh::Plane(120, 120);
    g->sharedMaterials = {Material::Colored({0.5f, 0.5f, 0.48f})};
    g->castShadows = false;  // floors only receive, as in the game's scenes

    std::shared_ptr<Mesh> meshes[] = {Mesh::Box(Vector3(0.8f)), Mesh::Cylinder(0.4f, 1.f, 12),
                                      Mesh::Sphere(0.45f, 12, 8), Mesh::Capsule(0.3f, 1.2f, 10)};
    std::vector<std::shared_ptr<Material>> materials;
    for (int i = 0; i < 8; ++i)
        materials.push_back(Material::Colored({0.3f + 0.08f * i, 0.6f - 0.05f * i, 0.4f}));
    for (int i = 0; i < 2000; ++i) {
        int x = i % 50, z = i / 50;
        GameObject* go = CreateObject("Prop");
        go->transform()->SetPosition({(x - 25) * 1.6f, 0.5f, (z - 20) * 1.6f});
        go->transform()->SetEulerAngles({0, float(i * 37 % 360), 0});
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = mixed ? meshes[i % 4] : meshes[0];
        r->sharedMaterials = {mixed ? materials[(i / 4) % 8] : materials[0]};
    }
    return w;
}

void BM_Draw2000Meshes(benchmark::State& state) {
    bool instanced = state.range(0) != 0;
    bool shadows = state.range(1) != 0;
    bool mixed = state.range(2) != 0;
    auto w = Build(mixed);
    if (!w) {
        state.SkipWithError("no GL window (SDL offscreen driver)");
        return;
    }
    Renderer& r = Renderer::Get();
    r.instancing = instanced;
    r.shadowsEnabled = shadows;
    w->engine->Step(1 / 60.f);  // uploads
    for (auto _ : state) {
        w->window->PollEvents();
        w->engine->Step(1 / 60.f);
        w->window->Present();
    }
    const FrameStats& s = r.lastFrameStats();
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["triangles"] = double(s.triangles);
    state.counters["visible"] = s.visibleRenderers;
    state.SetLabel(r.deviceInfo().graphicsDeviceName);
}

BENCHMARK(BM_Draw2000Meshes)
    ->ArgNames({"instanced", "shadows", "mixed"})
    ->Args({1, 0, 0})
    ->Args({0, 0, 0})
    ->Args({1, 1, 0})
    ->Args({0, 1, 0})
    ->Args({1, 1, 1})
    ->Args({0, 1, 1})
    ->Args({1, 0, 1})
    ->Args({0, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// The game at the desk on day 1, loaded once for every level (loading draws every frame too,
// which under a software renderer takes a while).
struct DeskGame {
    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<app::HeadlessLoop> loop;
    std::string error;

    DeskGame() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        dir =
            std::filesystem::temp_directory_path() / ("render-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        Paths::SetDataDir(dir);
        Preferences::Reload();
        EngineConfig cfg;
        cfg.headless = false;
        cfg.contentDir = Paths::DefaultContentDir();
        cfg.seed = 4;
        engine = std::make_unique<Engine>(cfg);
        platform::WindowConfig wc;
        wc.width = 1280;
        wc.height = 720;
        wc.vsync = false;
        wc.visible = false;
        window = platform::Window::Open(wc, &error);
        if (!window) {
            error = "no GL window: " + error;
            return;
        }
        platform::RegisterDefaultBindings();
        SceneManager::LoadScene("BootScene");
        loop = std::make_unique<app::HeadlessLoop>(*engine, 1.f / 60.f);
        platform::Window* shown = window.get();
        loop->beforeFrame = [shown] { shown->PollEvents(); };
        loop->afterFrame = [shown] { shown->Present(); };
        loop->StepFrame();
        std::ostringstream replies;
        app::ScriptInterpreter interpreter(*loop, replies);
        int n = 0;
        for (const char* line :
             {"until scene == \"MainMenuScene\" 5", "click MainMenu/newGameButton",
              "until scene == \"GameScene\" 10", "until tutorialStep == 1 20",
              "goto CheckpointArea", "lookat DeskView", "step 1"}) {
            Json reply = interpreter.Execute(line, ++n);
            if (!reply.is_null() && !reply.value("ok", false)) {
                error = std::string(line) + ": " + reply.dump();
                return;
            }
        }
    }
    ~DeskGame() {
        loop.reset();
        window.reset();
        engine.reset();
        Paths::SetDataDir({});
        Preferences::Reload();
        std::filesystem::remove_all(dir);
    }
};
std::unique_ptr<DeskGame> gDesk;

double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Frames drawn per wall second at one quality level, as QualitySetup applies it, while the
// game steps its usual 1/60 s frames. cpu_ms is the CPU time of the whole process per frame,
// the software rasteriser's threads included, and main_ms the game's own thread's (the game,
// the driver's vertex work and triangle set-up, which no other thread takes over): on a shared
// machine both move far less with the load than the rate does (run with LP_NUM_THREADS=1 for
// the steadiest figure).
void BM_QualityLevel(benchmark::State& state) {
    if (!gDesk) gDesk = std::make_unique<DeskGame>();
    if (!gDesk->error.empty()) {
        state.SkipWithError(gDesk->error.c_str());
        return;
    }
    QualitySetup::ApplyLevel(static_cast<int>(state.range(0)));
    Renderer& r = Renderer::Get();
    gDesk->loop->StepFrame();
    std::int64_t frames = 0;
    const double cpuStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double mainStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    for (auto _ : state) {
        gDesk->loop->StepFrame();
        ++frames;
    }
    const double cpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
    const double mainThread = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainStart;
    const FrameStats& s = r.lastFrameStats();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["cpu_ms"] = frames ? cpu * 1000.0 / static_cast<double>(frames) : 0.0;
    state.counters["main_ms"] = frames ? mainThread * 1000.0 / static_cast<double>(frames) : 0.0;
    state.counters["sceneWidth"] = static_cast<int>(r.renderWidth() * r.sceneScale + 0.5f);
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["shadows"] = r.shadowsEnabled ? 1 : 0;
    state.counters["renderWidth"] = r.renderWidth();
    state.SetLabel(r.deviceInfo().graphicsDeviceName);
}

BENCHMARK(BM_QualityLevel)
    ->ArgName("level")
    ->DenseRange(0, QualitySetup::kLevels - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

// What each of the renderer's cheap switches saves on its own, from the middle level with
// the shadows off (the lowest level's switches one at a time, then all of them): the CPU time
// of a frame, best read with LP_NUM_THREADS=1.
void BM_CheapSwitch(benchmark::State& state) {
    if (!gDesk) gDesk = std::make_unique<DeskGame>();
    if (!gDesk->error.empty()) {
        state.SkipWithError(gDesk->error.c_str());
        return;
    }
    struct Switches {
        const char* name;
        int lights, surface;
        bool prepass;
        float scale;
    };
    static const Switches kCases[] = {
        {"none", 8, 2, false, 1.f},
        {"4 lights", 4, 2, false, 1.f},
        {"no local lights", 0, 2, false, 1.f},
        {"plain surfaces", 8, 1, false, 1.f},
        {"no surface patterns", 8, 0, false, 1.f},
        {"depth first", 8, 2, true, 1.f},
        {"scene at 75 %", 8, 2, false, 0.75f},
        {"scene at 50 %", 8, 2, false, 0.5f},
        {"all of the lowest level", 4, 1, true, QualitySetup::kSoftwareSceneScale},
    };
    const Switches& c = kCases[state.range(0)];
    const int level = QualitySetup::CurrentLevel();
    QualitySetup::ApplyLevel(1);
    Renderer& r = Renderer::Get();
    r.shadowsEnabled = false;
    r.localLightLimit = c.lights;
    r.surfaceDetail = c.surface;
    r.depthPrepass = c.prepass;
    r.sceneScale = c.scale;
    gDesk->loop->StepFrame();
    std::int64_t frames = 0;
    const double cpuStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    for (auto _ : state) {
        gDesk->loop->StepFrame();
        ++frames;
    }
    const double cpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
    state.counters["cpu_ms"] = frames ? cpu * 1000.0 / static_cast<double>(frames) : 0.0;
    state.counters["drawCalls"] = r.lastFrameStats().drawCalls;
    state.SetLabel(c.name);
    QualitySetup::ApplyLevel(level);
}

BENCHMARK(BM_CheapSwitch)
    ->DenseRange(0, 8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    gDesk.reset();  // the game goes before the statics it uses
    benchmark::Shutdown();
    return 0;
}
