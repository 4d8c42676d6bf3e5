#pragma once
// An RGBA8 picture held in memory. The GPU copy is made (and refreshed after Apply) by the
// renderer when something draws with it; headless runs never make one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace gw {

enum class TextureWrapMode { Repeat = 0, Clamp = 1 };
enum class FilterMode { Point = 0, Bilinear = 1 };

/// One pixel, 8 bits a channel.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Color32&) const = default;
    static Color32 From(const Color& c);
    Color ToColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
};

class Texture2D {
public:
    /// A width x height picture, every pixel transparent black. Sizes below 1 become 1.
    Texture2D(int width, int height);
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    static std::shared_ptr<Texture2D> Create(int width, int height) {
        return std::make_shared<Texture2D>(width, height);
    }
    /// A picture filled with one colour.
    static std::shared_ptr<Texture2D> Solid(int width, int height, const Color& color);
    /// A copy of this picture (pixels and settings).
    std::shared_ptr<Texture2D> Clone() const;

    std::string name;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    FilterMode filterMode = FilterMode::Bilinear;

    int width() const { return width_; }
    int height() const { return height_; }

    /// Pixel (x, y), y up from the bottom row; coordinates are clamped into the picture.
    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    /// Bilinear sample at normalised coordinates (u, v) in [0, 1], v up.
    Color GetPixelBilinear(float u, float v) const;
    /// Writes pixel (x, y); outside the picture nothing happens.
    void SetPixel(int x, int y, const Color& color);
    /// Replaces all pixels, rows bottom to top. A list of the wrong length changes nothing
    /// and returns false.
    bool SetPixels(const std::vector<Color>& colors);
    bool SetPixels32(const std::vector<Color32>& colors);
    std::vector<Color> GetPixels() const;
    const std::vector<Color32>& GetPixels32() const { return pixels_; }
    /// Fills every pixel.
    void Fill(const Color& color);
    /// Fills the rectangle [x, x+w) x [y, y+h), clipped to the picture.
    void FillRect(int x, int y, int w, int h, const Color& color);
    /// Changes the size; the pixels become transparent black.
    void Reinitialize(int width, int height);

    /// Publishes pixel edits to the GPU copy (the next draw uploads them).
    void Apply() { ++version_; }

    /// Raw rows bottom to top, 4 bytes a pixel.
    const std::uint8_t* data() const {
        return reinterpret_cast<const std::uint8_t*>(pixels_.data());
    }
    std::uint8_t* data() { return reinterpret_cast<std::uint8_t*>(pixels_.data()); }

    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }

    /// Writes the picture as a PNG file (top row first, as image viewers expect).
    bool SavePng(const std::string& path) const;

private:
    int width_ = 1, height_ = 1;
    std::vector<Color32> pixels_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

}  // namespace gw
