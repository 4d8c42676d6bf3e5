/*
 * Describes a view of the scene and converts points between world, viewport, screen and UI space.
 * The conversions build on two matrices, world to view and view to clip, recomputed from the
 * transform and fields on each call, so nothing has to be refreshed after a change. Viewport
 * coordinates run from 0 to 1 inside the camera's rect; the screen functions add the rect and the
 * target's size. Drawing itself is handed to the Renderer, where the camera registers in Awake.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Screen.h"

namespace gw {

GW_REGISTER_COMPONENT(Camera);

void Camera::Awake() {
    Renderer::Get().Register(this);
}

void Camera::Visit(FieldVisitor& v) {
    GW_FIELD(v, fieldOfView);
    GW_FIELD(v, nearClipPlane);
    GW_FIELD(v, farClipPlane);
    GW_FIELD(v, orthographic);
    GW_FIELD(v, orthographicSize);
    GW_FIELD(v, clearFlags);
    GW_FIELD(v, backgroundColor);
    GW_FIELD(v, depth);
    GW_FIELD(v, cullingMask);
    GW_FIELD(v, rect);
    GW_FIELD(v, allowPostProcessing);
}

Camera* Camera::main() {
    Renderer* r = Renderer::Find();
    return r ? r->MainCamera() : nullptr;
}

int Camera::targetWidth() const {
    if (targetTexture) return targetTexture->width();
    Renderer* r = Renderer::Find();
    // Without a renderer a 1280 by 720 target is assumed, so the conversions still work.
    return r ? r->renderWidth() : 1280;
}
int Camera::targetHeight() const {
    if (targetTexture) return targetTexture->height();
    Renderer* r = Renderer::Find();
    return r ? r->renderHeight() : 720;
}
int Camera::pixelWidth() const {
    // Rounds to the nearest pixel and keeps at least one, so aspect() cannot divide by zero.
    return std::max(1, int(targetWidth() * rect.width + 0.5f));
}
int Camera::pixelHeight() const {
    return std::max(1, int(targetHeight() * rect.height + 0.5f));
}
float Camera::aspect() const {
    return float(pixelWidth()) / float(pixelHeight());
}

Matrix4 Camera::projectionMatrix() const {
    // The far plane is held just beyond the near one; equal planes would divide by zero in the
    // projection.
    float n = std::max(1e-4f, nearClipPlane), f = std::max(n * 1.001f, farClipPlane);
    if (orthographic) {
        // The size is half the height: 5 at aspect 2 shows 10 units by 20.
        float h = orthographicSize, w = h * aspect();
        return glm::ortho(-w, w, -h, h, n, f);
    }
    return glm::perspective(std::clamp(fieldOfView, 0.01f, 179.f) * math::kDeg2Rad, aspect(), n, f);
}

Matrix4 Camera::worldToCameraMatrix() const {
    // Our objects look along +Z; view space looks along -Z: mirror Z after the inverse pose.
    Matrix4 pose = glm::translate(Matrix4(1.f), transform()->position()) *
                   glm::mat4_cast(transform()->rotation());
    return glm::scale(Matrix4(1.f), Vector3(1, 1, -1)) * glm::inverse(pose);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector4 view = worldToCameraMatrix() * Vector4(world, 1.f);
    Vector4 clip = projectionMatrix() * view;
    float w = std::fabs(clip.w) < 1e-8f ? 1e-8f : clip.w;
    // Clip -1..1 becomes 0..1. The third value is the depth ahead of the camera, negative behind
    // it, because view space looks along -Z.
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {(rect.x + v.x * rect.width) * targetWidth(),
            (rect.y + v.y * rect.height) * targetHeight(), v.z};
}

bool Camera::WorldToUiPoint(const Vector3& world, Vector2& screen) const {
    Vector3 v = WorldToViewportPoint(world);
    float x = rect.x + v.x * rect.width, y = rect.y + v.y * rect.height;
    // UI y runs down from the top: 0.75 up the view lands a quarter of the way down.
    screen = {x * Screen::width(), (1.f - y) * Screen::height()};
    return v.z > 0.f;
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    Matrix4 inv = glm::inverse(projectionMatrix() * worldToCameraMatrix());
    float x = viewport.x * 2.f - 1.f, y = viewport.y * 2.f - 1.f;
    // Unprojects the same point on the near (-1) and far (1) planes; the ray runs from one to the
    // other.
    Vector4 a = inv * Vector4(x, y, -1.f, 1.f);
    Vector4 b = inv * Vector4(x, y, 1.f, 1.f);
    Vector3 nearP = Vector3(a) / a.w, farP = Vector3(b) / b.w;
    return Ray(nearP, farP - nearP);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    Ray r = ViewportPointToRay(viewport);
    Vector3 fwd = transform()->forward();
    if (orthographic) {
        // Parallel rays: step from the camera plane.
        Vector3 onPlane = r.origin - fwd * glm::dot(r.origin - transform()->position(), fwd);
        return onPlane + fwd * viewport.z;
    }
    float along = glm::dot(r.direction, fwd);
    Vector3 eye = transform()->position();
    // viewport.z is depth along forward, not length along the ray: at depth 10 with along 0.5, the
    // step is 20 times the direction.
    return eye + r.direction * (viewport.z / std::max(along, 1e-6f));
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    float vx = (screen.x / targetWidth() - rect.x) / std::max(rect.width, 1e-6f);
    float vy = (screen.y / targetHeight() - rect.y) / std::max(rect.height, 1e-6f);
    return ViewportPointToRay({vx, vy, 0.f});
}

void Camera::Render() {
    if (Renderer* r = Renderer::Find()) r->RenderCamera(*this);
}

}  // namespace gw
