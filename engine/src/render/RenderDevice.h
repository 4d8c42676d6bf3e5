#pragma once
// The GPU side of the renderer, made by a window once it has a GL context. Everything here
// runs on the main thread with that context current.
#include <cstdint>

#include "engine/core/Math.h"

namespace gw {

class Camera;
class ColorAdjustment;
class RenderTexture;
class Renderer;
class Texture2D;
struct DeviceInfo;

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    /// Driver strings and capabilities.
    virtual void FillInfo(DeviceInfo& info) = 0;

    /// Starts a frame: the screen (window drawable) and scene picture sizes.
    virtual void BeginFrame(int screenWidth, int screenHeight, int renderWidth,
                            int renderHeight) = 0;
    /// Draws one camera into its target texture, or into the scene picture when it has none.
    virtual void DrawCamera(Camera& camera, Renderer& renderer) = 0;
    /// Clears the scene picture (no screen camera this frame).
    virtual void ClearScene(const Color& color) = 0;
    /// Copies the scene picture onto the screen through the colour adjustment (may be null).
    virtual void Composite(const ColorAdjustment* adjustment) = 0;

    /// Opens the UI pass (Dear ImGui frame); the painter draws between the two calls.
    virtual void BeginOverlay(float deltaTime) = 0;
    virtual void EndOverlay() = 0;

    /// The screen as drawn so far this frame.
    virtual bool ReadScreen(Texture2D& into) = 0;
    virtual bool HasTarget(const RenderTexture& target) const = 0;
    virtual bool ReadTarget(const RenderTexture& target, Texture2D& into) = 0;
    /// Errors the driver has reported since the last call (logged once each kind).
    virtual int TakeErrors() = 0;
    /// GPU texture name of a picture (uploaded if needed), for UI images.
    virtual std::uintptr_t TextureHandle(const Texture2D& texture) = 0;
};

}  // namespace gw
