#pragma once
// Materials: a shader by name plus named properties and keywords.
//
// The shaders the renderer knows (names in shaders:: below) read these properties:
//   "_BaseColor" (colour, default white), "_BaseMap" (texture, with offset/scale),
//   "_EmissionColor" (colour, used while keyword "_EMISSION" is on), "_EyeBallColor"
//   (a second tint multiplied into the surface colour: the eyeball's white), "_DetailMap2" and
//   any other texture property: an overlay layer drawn over the tinted surface through its alpha,
//   at the property's offset and scale (marks, face details; up to kMaxOverlays, in property-name
//   order), "_LightColor", "_LightFalloff",
//   "_LightPosition", "_LightRadius" (a coloured light spot painted on the surface around a
//   world point), "_Cutoff" (alpha below it is discarded), "_KeepColour" (1 on an opaque
//   material: the screen's saturation change leaves it alone, so fire and blood stay red in a
//   greyed picture; 0 by default). Keywords: "_EMISSION" switches
//   emission on, "_NORMALMAP" is kept for content that swaps shaders by quality (no normal
//   maps are drawn).
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Texture2D.h"

namespace gw {

namespace shaders {
inline constexpr const char* kLit = "Lit";              // per-pixel lights, shadows, fog
inline constexpr const char* kSimpleLit = "SimpleLit";  // sun and ambient only: the cheap one
inline constexpr const char* kUnlit = "Unlit";          // colour and textures, no lighting
}  // namespace shaders

/// Detail a surface of a material with keyword kSurfaceDetailKeyword draws procedurally, in
/// world space: concrete blotches and rain streaks, asphalt grain and cracks, stuffed sandbags,
/// chain-link (a see-through diamond mesh). Chosen per vertex through the vertex colour's
/// alpha (SurfaceAlpha), so one merged scenery mesh holds many surfaces in one draw.
enum class SurfaceKind {
    Plain = 0,
    Concrete,
    Asphalt,
    Sandbag,
    ChainLink,
    Gravel,
    Grass,
    Dirt,
    Corrugated,
    Wood,
};
inline constexpr int kSurfaceKindCount = 10;
inline constexpr const char* kSurfaceDetailKeyword = "_SURFACE_DETAIL";
/// The vertex alpha that selects `kind` (plain is 1, so ordinary colours stay plain).
constexpr float SurfaceAlpha(SurfaceKind kind) {
    return 1.f - static_cast<float>(kind) / 16.f;
}

/// A texture property: the picture with its placement (uv * scale + offset).
struct TextureSlot {
    std::shared_ptr<Texture2D> texture;
    Vector2 offset{0, 0};
    Vector2 scale{1, 1};
};

class Material {
public:
    static constexpr int kMaxOverlays = 8;
    static constexpr int kOpaqueQueue = 2000;
    static constexpr int kTransparentQueue = 3000;

    explicit Material(std::string shaderName = shaders::kLit);
    static std::shared_ptr<Material> Create(std::string shaderName = shaders::kLit) {
        return std::make_shared<Material>(std::move(shaderName));
    }
    /// A lit material of one colour.
    static std::shared_ptr<Material> Colored(const Color& color,
                                             std::string shaderName = shaders::kLit);
    /// A copy with the same shader, properties and keywords (textures are shared).
    std::shared_ptr<Material> Clone() const;

    std::string name;

    const std::string& shader() const { return shader_; }
    void SetShader(std::string shaderName);

    void SetColor(std::string_view property, const Color& value);
    /// The colour, or `fallback` when the property was never set.
    Color GetColor(std::string_view property, const Color& fallback = Color::White()) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property, float fallback = 0.f) const;
    void SetInt(std::string_view property, int value) { SetFloat(property, float(value)); }
    int GetInt(std::string_view property, int fallback = 0) const;
    void SetVector(std::string_view property, const Vector4& value);
    Vector4 GetVector(std::string_view property, const Vector4& fallback = Vector4(0)) const;

    /// Sets the picture of a texture property; its offset and scale stay as they were.
    void SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture);
    std::shared_ptr<Texture2D> GetTexture(std::string_view property) const;
    void SetTextureOffset(std::string_view property, const Vector2& offset);
    void SetTextureScale(std::string_view property, const Vector2& scale);
    Vector2 GetTextureOffset(std::string_view property) const;
    Vector2 GetTextureScale(std::string_view property) const;
    const TextureSlot* GetTextureSlot(std::string_view property) const;

    bool HasProperty(std::string_view property) const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::set<std::string, std::less<>>& keywords() const { return keywords_; }

    /// Draw order: below kTransparentQueue opaque, from it on alpha-blended back to front.
    int renderQueue = kOpaqueQueue;
    bool transparent() const { return renderQueue >= kTransparentQueue; }
    void SetTransparent(bool on) { renderQueue = on ? kTransparentQueue : kOpaqueQueue; }
    /// Draws both faces (leaves, cloth, signs).
    bool doubleSided = false;

    // Shorthands for "_BaseColor" and "_BaseMap".
    Color color() const { return GetColor("_BaseColor"); }
    void SetColor(const Color& c) { SetColor("_BaseColor", c); }
    std::shared_ptr<Texture2D> mainTexture() const { return GetTexture("_BaseMap"); }
    void SetMainTexture(std::shared_ptr<Texture2D> t) { SetTexture("_BaseMap", std::move(t)); }

    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, Vector4, std::less<>>& vectors() const { return vectors_; }
    const std::map<std::string, TextureSlot, std::less<>>& textures() const { return textures_; }

    std::uint64_t id() const { return id_; }

private:
    std::string shader_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, TextureSlot, std::less<>> textures_;
    std::set<std::string, std::less<>> keywords_;
    std::uint64_t id_;
};

}  // namespace gw
