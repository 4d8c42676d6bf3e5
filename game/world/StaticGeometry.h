#pragma once
// The base's fixed scenery drawn as one mesh: walls, fences, sandbags, tables, signs and the
// like, each a primitive piece placed in the object's local space and tinted by a colour.
// Merging the pieces keeps the whole base to a handful of draw calls. Collision and the
// navigation mesh come from separate collider and NavMeshSource objects, so this is only
// what the player sees.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"

namespace gw {

class Mesh;
class MeshBuilder;

/// One primitive of a StaticGeometry.
struct GeometryPiece {
    /// "Box", "Cylinder", "Cone", "Sphere" or "Text".
    std::string shape = "Box";
    Vector3 position{0};
    /// Euler degrees (pitch, yaw, roll).
    Vector3 rotation{0};
    /// Box: edge lengths. Cylinder and cone: diameter across x and z, height y. Sphere:
    /// diameter x. Text: y is the letter height, z the depth of the letters.
    Vector3 size{1};
    Color color = Color::White();
    /// Text: the letters, laid out along +x and centred on the position, read from -z.
    std::string text;
    /// Round shapes: segments around.
    int segments = 10;
    /// Procedural detail drawn on it: "" (plain), "Concrete", "Asphalt", "Sandbag",
    /// "ChainLink" (see-through wire mesh), "Gravel", "Grass", "Dirt", "Corrugated", "Wood".
    std::string surface;

    void Visit(FieldVisitor& v);
};

class StaticGeometry final : public Component {
    GW_COMPONENT(StaticGeometry)
public:
    std::vector<GeometryPiece> pieces;
    /// "Lit" or "SimpleLit".
    std::string shader = "Lit";
    bool castShadows = true;
    bool receiveShadows = true;

    void Visit(FieldVisitor& v) override;
    void Awake() override;

    /// Builds the pieces into one mesh (vertex colours carry the tints). Pieces of an unknown
    /// shape are left out and logged.
    static std::shared_ptr<Mesh> BuildMesh(const std::vector<GeometryPiece>& pieces,
                                           const std::string& label);
    /// Adds block letters for `text` (5 x 7 pixel glyphs, one face per rectangle of lit
    /// pixels: a row's run and the same run in the rows under it): letters of `height` along
    /// +x of `placement`, centred on its origin, their face `depth` / 2 in front of it (on
    /// -z). Characters without a glyph leave a gap.
    static void AddText(MeshBuilder& builder, const std::string& text, float height, float depth,
                        const Matrix4& placement, const Color& color);
    /// Letters in `text` that have a glyph (the rest show as gaps).
    static bool HasGlyph(char c);
    /// The surface kind of a piece's `surface` name; false for an unknown name.
    static bool SurfaceKindOf(const std::string& name, SurfaceKind& kind);
};

}  // namespace gw
