/*
 * Keeps the lists of render components and drives the frame through the attached RenderDevice.
 * Components register themselves, and Collect turns a list into the live, enabled ones when a
 * frame or a caller asks. At frame end the scene cameras are drawn, the scene picture is
 * composited onto the screen, the UI goes on top and waiting screenshots are taken. With no device
 * attached, frames draw nothing and screenshot requests are answered with failure.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorAdjustment.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneEnvironment.h"
#include "engine/ui/Screen.h"
#include "render/RenderDevice.h"
#include "render/UiPainter.h"

namespace gw {

Renderer::Renderer() : defaultEnvironment_(std::make_unique<EnvironmentSettings>()) {}
Renderer::~Renderer() = default;

Renderer& Renderer::Get() {
    return Engine::Current().Service<Renderer>();
}

Renderer* Renderer::Find() {
    if (!Engine::HasCurrent()) return nullptr;
    return Engine::Current().FindService<Renderer>();
}

void Renderer::SetScreenSize(int width, int height) {
    Screen::SetSize(width, height);
}
int Renderer::screenWidth() const {
    return Screen::width();
}
int Renderer::screenHeight() const {
    return Screen::height();
}

const DeviceInfo& Renderer::deviceInfo() const {
    // The size lives in Screen, so it is copied in on each query. The result refers to a member,
    // and later calls update it in place.
    info_.screenWidth = Screen::width();
    info_.screenHeight = Screen::height();
    return info_;
}

void Renderer::SetDisplaySize(int width, int height) {
    info_.displayWidth = std::max(1, width);
    info_.displayHeight = std::max(1, height);
}

void Renderer::SetRenderResolution(int width, int height) {
    renderWidth_ = std::max(0, width);
    renderHeight_ = std::max(0, height);
}

int Renderer::renderWidth() const {
    // The override counts when both sides are positive. After SetRenderResolution(1280, 0) both
    // getters return the screen size, so the two never mix sources.
    return renderWidth_ > 0 && renderHeight_ > 0 ? renderWidth_ : screenWidth();
}
int Renderer::renderHeight() const {
    return renderWidth_ > 0 && renderHeight_ > 0 ? renderHeight_ : screenHeight();
}

void Renderer::Register(Camera* c) {
    // No Register overload checks for duplicates. A component added twice would come out of
    // Collect twice.
    cameras_.emplace_back(c);
}
void Renderer::Register(Light* l) {
    lights_.emplace_back(l);
}
void Renderer::Register(MeshRenderer* r) {
    renderers_.emplace_back(r);
}
void Renderer::Register(LineRenderer* l) {
    lines_.emplace_back(l);
}
void Renderer::Register(TrailRenderer* t) {
    trails_.emplace_back(t);
}
void Renderer::Register(ColorAdjustment* a) {
    adjustments_.emplace_back(a);
}
void Renderer::Register(SceneEnvironment* e) {
    environments_.emplace_back(e);
}

// Compacts the list in place while filling out, keeping registration order. From [A, dead, B], B
// moves to slot 1 and the list shrinks to two. Disabled components stay listed but are left out of
// the result, so they return once enabled again.
template <class T>
void Renderer::Collect(std::vector<Ref<T>>& list, std::vector<T*>& out) {
    out.clear();
    std::size_t keep = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        T* c = list[i].Get();
        if (!c) continue;
        if (keep != i) list[keep] = list[i];
        ++keep;
        // Each component registers once, when it wakes.
        if (c->isActiveAndEnabled()) out.push_back(c);
    }
    list.resize(keep);
}

void Renderer::GetCameras(std::vector<Camera*>& out) {
    Collect(cameras_, out);
    // Lower depth draws first. The stable sort keeps cameras of equal depth in registration order,
    // so their order doesn't change between frames.
    std::stable_sort(out.begin(), out.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
}
void Renderer::GetLights(std::vector<Light*>& out) {
    Collect(lights_, out);
}
void Renderer::GetRenderers(std::vector<MeshRenderer*>& out) {
    Collect(renderers_, out);
}
void Renderer::GetLines(std::vector<LineRenderer*>& out) {
    Collect(lines_, out);
}
void Renderer::GetTrails(std::vector<TrailRenderer*>& out) {
    Collect(trails_, out);
}

// A tagged camera wins even if it draws into a texture. Otherwise the choice is the lowest-depth
// camera that draws to the screen. The strict comparison leaves ties with the one registered
// first, and the result is null when no camera is active.
Camera* Renderer::MainCamera() {
    Camera* tagged = nullptr;
    Camera* screen = nullptr;
    for (auto& ref : cameras_) {
        Camera* c = ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (c->gameObject()->CompareTag("MainCamera") && (!tagged || c->depth < tagged->depth))
            tagged = c;
        if (!c->targetTexture && (!screen || c->depth < screen->depth)) screen = c;
    }
    return tagged ? tagged : screen;
}

ColorAdjustment* Renderer::ActiveColorAdjustment() {
    std::vector<ColorAdjustment*> list;
    Collect(adjustments_, list);
    // The first active one in registration order wins; others have no effect while it is enabled.
    return list.empty() ? nullptr : list.front();
}

const EnvironmentSettings& Renderer::Environment() {
    std::vector<SceneEnvironment*> list;
    Collect(environments_, list);
    // The reference points into the component or the default settings, so it should not be kept
    // beyond the component's life.
    return list.empty() ? *defaultEnvironment_ : list.front()->settings;
}

void Renderer::AttachDevice(std::unique_ptr<RenderDevice> device) {
    device_ = std::move(device);
    if (device_) device_->FillInfo(info_);
}

void Renderer::DetachDevice() {
    device_.reset();
    // Puts back the headless description, since the strings filled in by AttachDevice belong to a
    // device that is now gone.
    info_.graphicsDeviceName = "Headless";
    info_.graphicsDeviceVendor.clear();
    info_.graphicsDeviceVersion.clear();
}

void Renderer::RenderCamera(Camera& camera) {
    if (device_) {
        device_->DrawCamera(camera, *this);
    } else if (camera.targetTexture) {
        // No GPU: the picture is what an empty scene would give.
        Texture2D& pixels = camera.targetTexture->cpuPixels();
        // With other clear flags the pixels keep what they held before.
        if (camera.clearFlags == CameraClearFlags::SolidColor)
            pixels.Fill(camera.backgroundColor);
        else if (camera.clearFlags == CameraClearFlags::Skybox)
            pixels.Fill(Environment().skyHorizonColor);
    }
    // Counts with and without a device, so drawCount advances in headless runs too.
    if (camera.targetTexture) ++camera.targetTexture->drawCount;
}

void Renderer::RenderFrame() {
    if (!device_) return;
    stats_ = {};
    // The scale applies to the scene picture, not to the screen or UI. A sceneScale of 0.1 is
    // raised to 0.25, and a width of 1366 then gives 341.5, which rounds to 342. The lower limit
    // of 1 keeps the picture from having no size.
    const float scale = std::clamp(sceneScale, 0.25f, 1.f);
    device_->BeginFrame(screenWidth(), screenHeight(),
                        std::max(1, static_cast<int>(renderWidth() * scale + 0.5f)),
                        std::max(1, static_cast<int>(renderHeight() * scale + 0.5f)));
    std::vector<Camera*> cams;
    GetCameras(cams);
    // Targets first, so a screen camera may show what another camera drew this frame.
    for (Camera* c : cams)
        if (c->targetTexture) RenderCamera(*c);
    bool anyScreen = false;
    const ColorAdjustment* post = nullptr;
    for (Camera* c : cams) {
        if (c->targetTexture) continue;
        // Compositing happens once for the whole scene picture, so the first screen camera, the
        // one with the lowest depth, decides whether it is adjusted.
        if (!anyScreen && c->allowPostProcessing) post = ActiveColorAdjustment();
        anyScreen = true;
        RenderCamera(*c);
    }
    if (!anyScreen) device_->ClearScene(Color::Black());
    device_->Composite(post);
    device_->BeginOverlay(Time::unscaledDeltaTime());
    render::PaintUi(*device_);
    if (overlayPainter_) overlayPainter_();
    device_->EndOverlay();
    stats_.deviceErrors += device_->TakeErrors();
    if (!screenshots_.empty()) {
        // The queue is moved out before callbacks run. A callback that requests another screenshot
        // then adds to the next frame's queue instead of changing the vector being looped over.
        auto requests = std::move(screenshots_);
        screenshots_.clear();
        Texture2D shot(screenWidth(), screenHeight());
        // One read after the overlay serves every request, so the saved pictures include the UI.
        bool read = device_->ReadScreen(shot);
        for (auto& req : requests) {
            bool ok = read && shot.SavePng(req.path);
            Log(ok ? "Screenshot saved: " + req.path : "Screenshot failed: " + req.path);
            if (req.done) req.done(ok);
        }
    }
}

void Renderer::OnFrameEnd(float /*deltaTime*/) {
    if (device_) {
        RenderFrame();
        return;
    }
    // Headless: nothing is drawn, so screenshot requests cannot be met.
    auto requests = std::move(screenshots_);
    screenshots_.clear();
    for (auto& req : requests)
        if (req.done) req.done(false);
}

void Renderer::RequestScreenshot(std::string path, std::function<void(bool)> done) {
    screenshots_.push_back({std::move(path), std::move(done)});
}

std::shared_ptr<Texture2D> Renderer::CaptureScreen() {
    auto t = Texture2D::Create(screenWidth(), screenHeight());
    if (device_) device_->ReadScreen(*t);
    t->Apply();
    return t;
}

}  // namespace gw
