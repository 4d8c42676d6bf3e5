#pragma once
// Cameras. Every enabled camera on an active object draws each frame in `depth` order: those
// with a target texture into it, the others onto the screen (a camera with clearFlags Depth
// draws over the ones before it: the held-tool overlay camera).
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Ray.h"

namespace gw {

class RenderTexture;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

/// Normalised viewport rectangle (0..1, origin bottom left).
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
    void Visit(FieldVisitor& v) {
        GW_FIELD(v, x);
        GW_FIELD(v, y);
        GW_FIELD(v, width);
        GW_FIELD(v, height);
    }
};

class Camera final : public Component {
    GW_COMPONENT(Camera)
public:
    /// Vertical field of view in degrees.
    float fieldOfView = 60.f;
    float nearClipPlane = 0.1f;
    float farClipPlane = 500.f;
    bool orthographic = false;
    /// Half the vertical view size when orthographic.
    float orthographicSize = 5.f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
    /// Lower draws first.
    float depth = 0.f;
    /// Layers drawn: bit n for GameObject::layer n.
    unsigned cullingMask = 0xFFFFFFFFu;
    ViewportRect rect;
    /// When set, the camera draws into this picture instead of the screen.
    std::shared_ptr<RenderTexture> targetTexture;
    /// Applies the scene's colour adjustment to this camera's picture (screen cameras).
    bool allowPostProcessing = true;

    /// The camera tagged "MainCamera" (or the first screen camera) of the current scenes.
    static Camera* main();

    // Size of the camera's viewport in pixels, and of the whole picture it draws into.
    int pixelWidth() const;
    int pixelHeight() const;
    int targetWidth() const;
    int targetHeight() const;
    float aspect() const;

    Matrix4 projectionMatrix() const;
    /// World to view space (the view looks along -Z, OpenGL style).
    Matrix4 worldToCameraMatrix() const;

    /// (0,0) bottom left .. (1,1) top right; z is the distance in front of the camera
    /// (negative behind it).
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    /// Pixels from the bottom left of the target; z as above.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    /// Where a world point shows in UI screen space (pixels of the UI's Screen, origin top
    /// left, y down: the space of RectTransform::SetScreenPosition), for task markers. False
    /// when the point is behind the camera (the position is still filled in).
    bool WorldToUiPoint(const Vector3& world, Vector2& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;
    /// `screen` in pixels from the bottom left.
    Ray ScreenPointToRay(const Vector3& screen) const;

    /// Draws this camera now (used for one-off pictures such as a document photo). Headless,
    /// the target is only cleared.
    void Render();

    void Awake() override;
    void Visit(FieldVisitor& v) override;
};

}  // namespace gw
