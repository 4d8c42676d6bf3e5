/*
 * Stores a material as a shader name, keywords and named properties in separate maps for colours,
 * floats, vectors and textures. Setters create an entry or overwrite it, and getters return a
 * fallback for a missing name without adding it. The maps do not see each other: a value set with
 * SetColor is not found by GetVector.
 */
#include "engine/render/Material.h"

#include "render/ResourceIds.h"

namespace gw {

Material::Material(std::string shaderName)
    : shader_(std::move(shaderName)), id_(render::NextResourceId()) {}

std::shared_ptr<Material> Material::Colored(const Color& color, std::string shaderName) {
    auto m = Create(std::move(shaderName));
    m->SetColor("_BaseColor", color);
    return m;
}

// Copies the properties but not id_, so the clone is a resource of its own. Textures are shared
// pointers: both materials show the same Texture2D, while offsets and scales are separate.
std::shared_ptr<Material> Material::Clone() const {
    auto m = Create(shader_);
    m->name = name;
    m->colors_ = colors_;
    m->floats_ = floats_;
    m->vectors_ = vectors_;
    m->textures_ = textures_;
    m->keywords_ = keywords_;
    m->renderQueue = renderQueue;
    m->doubleSided = doubleSided;
    return m;
}

void Material::SetShader(std::string shaderName) {
    shader_ = std::move(shaderName);
}

// Looks up by string_view first, so overwriting an existing property builds no std::string.
template <class Map, class V>
static void Put(Map& map, std::string_view key, const V& value) {
    auto it = map.find(key);
    if (it == map.end())
        map.emplace(std::string(key), value);
    else
        it->second = value;
}

void Material::SetColor(std::string_view p, const Color& value) {
    Put(colors_, p, value);
}
Color Material::GetColor(std::string_view p, const Color& fallback) const {
    auto it = colors_.find(p);
    return it == colors_.end() ? fallback : it->second;
}
void Material::SetFloat(std::string_view p, float value) {
    Put(floats_, p, value);
}
float Material::GetFloat(std::string_view p, float fallback) const {
    auto it = floats_.find(p);
    return it == floats_.end() ? fallback : it->second;
}
int Material::GetInt(std::string_view p, int fallback) const {
    auto it = floats_.find(p);
    return it == floats_.end() ? fallback : static_cast<int>(it->second);
}
void Material::SetVector(std::string_view p, const Vector4& value) {
    Put(vectors_, p, value);
}
Vector4 Material::GetVector(std::string_view p, const Vector4& fallback) const {
    auto it = vectors_.find(p);
    return it == vectors_.end() ? fallback : it->second;
}

// Creates the slot on first use, so texture, offset and scale can be set in whatever order.
static TextureSlot& SlotOf(std::map<std::string, TextureSlot, std::less<>>& map,
                           std::string_view p) {
    auto it = map.find(p);
    if (it == map.end()) it = map.emplace(std::string(p), TextureSlot{}).first;
    return it->second;
}

void Material::SetTexture(std::string_view p, std::shared_ptr<Texture2D> texture) {
    SlotOf(textures_, p).texture = std::move(texture);
}
std::shared_ptr<Texture2D> Material::GetTexture(std::string_view p) const {
    auto it = textures_.find(p);
    return it == textures_.end() ? nullptr : it->second.texture;
}
void Material::SetTextureOffset(std::string_view p, const Vector2& offset) {
    SlotOf(textures_, p).offset = offset;
}
void Material::SetTextureScale(std::string_view p, const Vector2& scale) {
    SlotOf(textures_, p).scale = scale;
}
Vector2 Material::GetTextureOffset(std::string_view p) const {
    auto it = textures_.find(p);
    return it == textures_.end() ? Vector2(0) : it->second.offset;
}
// A missing slot reads as scale 1, and as offset 0 above, which leaves UVs unchanged.
Vector2 Material::GetTextureScale(std::string_view p) const {
    auto it = textures_.find(p);
    return it == textures_.end() ? Vector2(1) : it->second.scale;
}
// Points into the map, so later setter calls show through it. Adding other slots does not move it,
// as std::map nodes stay in place.
const TextureSlot* Material::GetTextureSlot(std::string_view p) const {
    auto it = textures_.find(p);
    return it == textures_.end() ? nullptr : &it->second;
}

// A slot that has only an offset or scale counts as well, even though GetTexture returns null for
// it.
bool Material::HasProperty(std::string_view p) const {
    return colors_.count(p) || floats_.count(p) || vectors_.count(p) || textures_.count(p);
}

void Material::EnableKeyword(std::string_view k) {
    keywords_.emplace(k);
}
void Material::DisableKeyword(std::string_view k) {
    // Erases through an iterator because erasing by string_view needs C++23.
    auto it = keywords_.find(k);
    if (it != keywords_.end()) keywords_.erase(it);
}
bool Material::IsKeywordEnabled(std::string_view k) const {
    return keywords_.count(k) != 0;
}

}  // namespace gw
