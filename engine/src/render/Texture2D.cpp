/*
 * Keeps an image in memory as rows of 8-bit RGBA pixels, bottom row first, and offers reading,
 * sampling, filling and PNG export on them. The size and the pixel array are set together in
 * Reinitialize, and every index is y * width + x, so the two must always agree. Float colours are
 * quantised on the way in and expanded again on the way out. The id taken at construction is what
 * the destructor uses to release the texture on the render side.
 */
#include "engine/render/Texture2D.h"

#include <stb_image_write.h>

#include <algorithm>
#include <atomic>

#include "render/ResourceIds.h"

namespace gw {

Color32 Color32::From(const Color& c) {
    auto q = [](float v) {
        // Clamping comes first so that out-of-range values cannot wrap in the byte; 0.5 becomes
        // 127.5 and rounds to 128.
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
    };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

Texture2D::Texture2D(int width, int height) : id_(render::NextResourceId()) {
    Reinitialize(width, height);
}

Texture2D::~Texture2D() {
    render::ReleaseTexture(id_);
}

std::shared_ptr<Texture2D> Texture2D::Solid(int width, int height, const Color& color) {
    auto t = Create(width, height);
    t->Fill(color);
    return t;
}

std::shared_ptr<Texture2D> Texture2D::Clone() const {
    auto t = Create(width_, height_);
    t->pixels_ = pixels_;
    t->name = name;
    t->wrapMode = wrapMode;
    t->filterMode = filterMode;
    return t;
}

void Texture2D::Reinitialize(int width, int height) {
    // At least one pixel each way: the clamps in GetPixel32 need a valid last index.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    pixels_.assign(static_cast<std::size_t>(width_) * height_, Color32{});
    ++version_;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

Color Texture2D::GetPixel(int x, int y) const {
    return GetPixel32(x, y).ToColor();
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    // Pixel centres sit at half steps, hence the -0.5. At width 4, u = 0.5 gives fx = 1.5, an even
    // mix of columns 1 and 2. At u = 0 the left column is -1, which GetPixel clamps to 0, so edges
    // repeat whatever wrapMode says.
    float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    auto mix = [](const Color& a, const Color& b, float t) {
        return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                     a.a + (b.a - a.a) * t};
    };
    Color bottom = mix(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    Color top = mix(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return mix(bottom, top, ty);
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    // Writes outside the image are dropped, whereas reads clamp to the nearest edge pixel.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = Color32::From(color);
}

bool Texture2D::SetPixels(const std::vector<Color>& colors) {
    // A wrong count changes nothing and returns false.
    if (colors.size() != pixels_.size()) return false;
    for (std::size_t i = 0; i < colors.size(); ++i) pixels_[i] = Color32::From(colors[i]);
    return true;
}

bool Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    if (colors.size() != pixels_.size()) return false;
    pixels_ = colors;
    return true;
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> out;
    out.reserve(pixels_.size());
    for (auto& p : pixels_) out.push_back(p.ToColor());
    return out;
}

void Texture2D::Fill(const Color& color) {
    std::fill(pixels_.begin(), pixels_.end(), Color32::From(color));
}

void Texture2D::FillRect(int x, int y, int w, int h, const Color& color) {
    int x0 = std::max(0, x), y0 = std::max(0, y);
    // Clips to the image: x = -2 with w = 5 fills columns 0 to 2, and a rect wholly outside leaves
    // the loops empty.
    int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
    Color32 c = Color32::From(color);
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) pixels_[static_cast<std::size_t>(yy) * width_ + xx] = c;
}

bool Texture2D::SavePng(const std::string& path) const {
    // Rows are stored bottom-up; PNG wants the top row first.
    std::size_t stride = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> flipped(stride * height_);
    for (int y = 0; y < height_; ++y)
        std::copy_n(data() + (height_ - 1 - y) * stride, stride, flipped.data() + y * stride);
    return stbi_write_png(path.c_str(), width_, height_, 4, flipped.data(),
                          static_cast<int>(stride)) != 0;
}

}  // namespace gw
