/*
 * A per-engine store of textures looked up by name, with a circle and a ring drawn in code when
 * first asked for. Registered textures are found first, so one registered as "Circle" replaces the
 * built-in.
 */
#include "engine/render/Sprites.h"

#include <cmath>

namespace gw {

namespace {

// Anti-aliased disc or ring as an alpha mask, white.
std::shared_ptr<Texture2D> Disc(int size, float innerFraction) {
    auto t = Texture2D::Create(size, size);
    t->name = innerFraction > 0.f ? "Ring" : "Circle";
    t->wrapMode = TextureWrapMode::Clamp;
    float r = size * 0.5f, inner = r * innerFraction;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance is measured from the pixel's centre, hence the half-pixel offset.
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            // Alpha falls from 1 to 0 over the last pixel: at size 128 the radius is 64, so a
            // distance of 63.25 gives 0.75.
            float a = std::clamp(r - d, 0.f, 1.f);
            if (innerFraction > 0.f) a *= std::clamp(d - inner, 0.f, 1.f);
            t->SetPixel(x, y, {1, 1, 1, a});
        }
    return t;
}

}  // namespace

SpriteLibrary& SpriteLibrary::Get() {
    return Engine::Current().Service<SpriteLibrary>();
}

void SpriteLibrary::Register(const std::string& name, std::shared_ptr<Texture2D> texture) {
    sprites_[name] = std::move(texture);
}

std::string SpriteLibrary::RegisterUnique(const std::string& prefix,
                                          std::shared_ptr<Texture2D> texture) {
    std::string name;
    do {
        // The counter is shared by all prefixes, and the loop skips names already taken.
        name = prefix + "#" + std::to_string(next_++);
    } while (sprites_.count(name));
    sprites_[name] = std::move(texture);
    return name;
}

void SpriteLibrary::Unregister(const std::string& name) {
    sprites_.erase(name);
}

std::shared_ptr<Texture2D> SpriteLibrary::Find(std::string_view name) {
    if (name.empty()) return nullptr;
    auto it = sprites_.find(std::string(name));
    if (it != sprites_.end()) return it->second;
    if (name == "Circle" || name == "Ring") {
        auto t = Disc(128, name == "Ring" ? 0.82f : 0.f);
        // Stored so later lookups share one texture.
        sprites_.emplace(std::string(name), t);
        return t;
    }
    return nullptr;
}

bool SpriteLibrary::Contains(std::string_view name) {
    return Find(name) != nullptr;
}

}  // namespace gw
