#pragma once
// The rendering service of an engine. It keeps the lists of cameras, lights and renderers,
// and at the end of every frame, when a window has attached a GPU device, draws the screen
// cameras in depth order, the colour adjustment and the UI. Headless (no device) it draws
// nothing; every component still exists and keeps its state, and render targets read back
// as blank pictures.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/Texture2D.h"

namespace gw {

class Camera;
class Light;
class MeshRenderer;
class LineRenderer;
class TrailRenderer;
class ColorAdjustment;
class SceneEnvironment;
class RevealController;
class RenderDevice;  // the GPU side, private to the engine
struct EnvironmentSettings;

/// What the program runs on (read by the quality set-up).
struct DeviceInfo {
    /// The graphics chip as the driver names it (GL_RENDERER), "Headless" without a GPU.
    std::string graphicsDeviceName = "Headless";
    std::string graphicsDeviceVendor;
    std::string graphicsDeviceVersion;
    bool supportsInstancing = true;
    std::string operatingSystem = "Linux";
    std::string deviceModel = "PC";
    bool isMobilePlatform = false;
    /// The window's drawable size.
    int screenWidth = 1920, screenHeight = 1080;
    /// The desktop display the window is on.
    int displayWidth = 1280, displayHeight = 720;
};

/// Work done by the last drawn frame.
struct FrameStats {
    int drawCalls = 0;
    long long triangles = 0;
    int cameras = 0;
    /// Renderers that passed culling, counted once per camera.
    int visibleRenderers = 0;
    /// Draw calls that drew more than one instance.
    int instancedDraws = 0;
    /// Errors the GPU driver reported while drawing the frame (0 when all is well).
    int deviceErrors = 0;
};

class Renderer final : public EngineSystem {
public:
    Renderer();
    ~Renderer() override;

    /// The service of the current engine.
    static Renderer& Get();
    /// The service of the current engine if it was ever made, else null.
    static Renderer* Find();

    /// True while a window's GPU device is attached.
    bool hasDevice() const { return device_ != nullptr; }
    const DeviceInfo& deviceInfo() const;

    /// The screen size (the UI's Screen): the window's drawable, 1920 x 1080 headless unless set.
    int screenWidth() const;
    int screenHeight() const;
    void SetScreenSize(int width, int height);
    void SetDisplaySize(int width, int height);

    /// Scene cameras draw at this size and are scaled onto the screen (0 x 0: the screen size).
    void SetRenderResolution(int width, int height);
    int renderWidth() const;
    int renderHeight() const;

    // Quality switches.
    bool instancing = true;  // batch repeated mesh + material pairs into instanced draws
    bool shadowsEnabled = true;
    int shadowMapSize = 2048;
    /// Sun shadows cover this many metres around the camera.
    float shadowDistance = 40.f;
    /// Point and spot lights drawn per camera, nearest first (0 .. Light::kMaxLocalLights).
    int localLightLimit = 8;
    /// Procedural surface detail: 2 full, 1 plain (one soft blotch, chain-link still see-through),
    /// 0 none but chain-link's holes.
    int surfaceDetail = 2;
    /// Opaque surfaces that never discard lay their depth first, so every covered pixel is
    /// shaded once (worth it where the GPU is the CPU).
    bool depthPrepass = false;
    /// The scene picture's size against the render resolution (0.25 .. 1), scaled up onto the
    /// screen; the UI is drawn at the full size. Cameras and the screen's points keep the
    /// render resolution.
    float sceneScale = 1.f;

    const FrameStats& lastFrameStats() const { return stats_; }

    /// Draws the screen cameras and the UI now (the frame end does this itself when a device is
    /// attached). Without a device nothing happens.
    void RenderFrame();
    /// Draws one camera into its target now (Camera::Render). Without a device, a target is
    /// cleared to the camera's background and nothing else is drawn.
    void RenderCamera(Camera& camera);

    /// Saves the next drawn frame as a PNG at `path`; `done` receives the success. Headless,
    /// the request fails at the next frame end.
    void RequestScreenshot(std::string path, std::function<void(bool)> done = {});
    /// The picture of the screen as last drawn (blank of the screen size without a device).
    std::shared_ptr<Texture2D> CaptureScreen();

    /// Called after the UI is drawn, with the GPU device's UI pass (a Dear ImGui frame) still
    /// open: for debug overlays drawn with ImGui.
    void SetOverlayPainter(std::function<void()> painter) { overlayPainter_ = std::move(painter); }

    void OnFrameEnd(float deltaTime) override;

    // Component lists (the components register themselves when they wake).
    void Register(Camera* c);
    void Register(Light* l);
    void Register(MeshRenderer* r);
    void Register(LineRenderer* l);
    void Register(TrailRenderer* t);
    void Register(ColorAdjustment* a);
    void Register(SceneEnvironment* e);

    /// Live, active and enabled components of each kind (compacts the lists as it goes).
    void GetCameras(std::vector<Camera*>& out);
    void GetLights(std::vector<Light*>& out);
    void GetRenderers(std::vector<MeshRenderer*>& out);
    void GetLines(std::vector<LineRenderer*>& out);
    void GetTrails(std::vector<TrailRenderer*>& out);
    ColorAdjustment* ActiveColorAdjustment();
    /// Camera::main(): the active camera tagged "MainCamera" with the lowest depth, else the
    /// lowest screen camera. Allocates nothing (markers ask every frame).
    Camera* MainCamera();
    const EnvironmentSettings& Environment();

    // The GPU device (window side).
    void AttachDevice(std::unique_ptr<RenderDevice> device);
    void DetachDevice();
    RenderDevice* device() const { return device_.get(); }
    FrameStats& mutableStats() { return stats_; }

private:
    template <class T>
    static void Collect(std::vector<Ref<T>>& list, std::vector<T*>& out);

    mutable DeviceInfo info_;
    int renderWidth_ = 0, renderHeight_ = 0;
    FrameStats stats_;
    std::unique_ptr<RenderDevice> device_;
    std::function<void()> overlayPainter_;
    struct ScreenshotRequest {
        std::string path;
        std::function<void(bool)> done;
    };
    std::vector<ScreenshotRequest> screenshots_;

    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<Light>> lights_;
    std::vector<Ref<MeshRenderer>> renderers_;
    std::vector<Ref<LineRenderer>> lines_;
    std::vector<Ref<TrailRenderer>> trails_;
    std::vector<Ref<ColorAdjustment>> adjustments_;
    std::vector<Ref<SceneEnvironment>> environments_;
    std::unique_ptr<EnvironmentSettings> defaultEnvironment_;
};

}  // namespace gw
