#pragma once
// An off-screen picture a camera can draw into (512 x 512 for document photos), read back
// into a Texture2D. Headless, rendering only clears it, so a read gives a blank picture of
// the right size.
#include <cstdint>
#include <memory>

#include "engine/render/Texture2D.h"

namespace gw {

class RenderTexture {
public:
    RenderTexture(int width = 512, int height = 512);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    static std::shared_ptr<RenderTexture> Create(int width = 512, int height = 512) {
        return std::make_shared<RenderTexture>(width, height);
    }

    int width() const { return width_; }
    int height() const { return height_; }

    /// Copies the current contents into `into` (resized to match) and returns true; false
    /// only when the GPU read fails.
    bool ReadPixels(Texture2D& into) const;
    /// A new picture with the current contents.
    std::shared_ptr<Texture2D> ToTexture2D() const;

    std::uint64_t id() const { return id_; }

    // Renderer internals: the picture as last drawn when no GPU holds it (headless), and a
    // count of draws into it.
    Texture2D& cpuPixels() const { return *cpu_; }
    std::uint64_t drawCount = 0;

private:
    int width_, height_;
    std::uint64_t id_;
    std::unique_ptr<Texture2D> cpu_;
};

}  // namespace gw
