/*
 * A render target with a resource id for the device's copy and CPU pixels to stand in for it.
 * Reading prefers the device's copy, and destruction reports the id through ReleaseRenderTarget.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "render/RenderDevice.h"
#include "render/ResourceIds.h"

namespace gw {

RenderTexture::RenderTexture(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      id_(render::NextResourceId()),
      cpu_(std::make_unique<Texture2D>(width_, height_)) {}

RenderTexture::~RenderTexture() {
    render::ReleaseRenderTarget(id_);
}

bool RenderTexture::ReadPixels(Texture2D& into) const {
    if (into.width() != width_ || into.height() != height_) into.Reinitialize(width_, height_);
    Renderer* r = Renderer::Find();
    // Without a renderer, a device or a target on that device, the pixels come from cpu_, so
    // headless reads still succeed.
    if (r && r->device() && r->device()->HasTarget(*this)) {
        if (!r->device()->ReadTarget(*this, into)) return false;
    } else {
        into.SetPixels32(cpu_->GetPixels32());
    }
    into.Apply();
    return true;
}

std::shared_ptr<Texture2D> RenderTexture::ToTexture2D() const {
    auto t = Texture2D::Create(width_, height_);
    ReadPixels(*t);
    return t;
}

}  // namespace gw
