/*
 * Turns a list of simple pieces into one mesh and hands it to a MeshRenderer when the object
 * wakes. BuildMesh places each piece, writes its surface kind into the vertex alpha and adds it to
 * a shared MeshBuilder; text goes through AddText, which turns glyph bitmaps into as few
 * rectangles as its row merging finds. Awake then makes sure there is a renderer and a material,
 * and switches the material's detail keyword to suit the pieces.
 */
#include "game/world/StaticGeometry.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace gw {

GW_REGISTER_COMPONENT(StaticGeometry);

namespace {

struct Glyph {
    char c;
    // Each row needs at least five characters, since AddText reads columns 0 to 4.
    std::array<const char*, 7> rows;  // top row first, '1' lit
};

// Block capitals and digits for signs, readable from across the yard.
constexpr Glyph kGlyphs[] = {
    {'A', {"01110", "10001", "10001", "11111", "10001", "10001", "10001"}},
    {'B', {"11110", "10001", "10001", "11110", "10001", "10001", "11110"}},
    {'C', {"01110", "10001", "10000", "10000", "10000", "10001", "01110"}},
    {'D', {"11110", "10001", "10001", "10001", "10001", "10001", "11110"}},
    {'E', {"11111", "10000", "10000", "11110", "10000", "10000", "11111"}},
    {'F', {"11111", "10000", "10000", "11110", "10000", "10000", "10000"}},
    {'G', {"01110", "10001", "10000", "10111", "10001", "10001", "01111"}},
    {'H', {"10001", "10001", "10001", "11111", "10001", "10001", "10001"}},
    {'I', {"01110", "00100", "00100", "00100", "00100", "00100", "01110"}},
    {'J', {"00111", "00010", "00010", "00010", "00010", "10010", "01100"}},
    {'K', {"10001", "10010", "10100", "11000", "10100", "10010", "10001"}},
    {'L', {"10000", "10000", "10000", "10000", "10000", "10000", "11111"}},
    {'M', {"10001", "11011", "10101", "10101", "10001", "10001", "10001"}},
    {'N', {"10001", "10001", "11001", "10101", "10011", "10001", "10001"}},
    {'O', {"01110", "10001", "10001", "10001", "10001", "10001", "01110"}},
    {'P', {"11110", "10001", "10001", "11110", "10000", "10000", "10000"}},
    {'Q', {"01110", "10001", "10001", "10001", "10101", "10010", "01101"}},
    {'R', {"11110", "10001", "10001", "11110", "10100", "10010", "10001"}},
    {'S', {"01111", "10000", "10000", "01110", "00001", "00001", "11110"}},
    {'T', {"11111", "00100", "00100", "00100", "00100", "00100", "00100"}},
    {'U', {"10001", "10001", "10001", "10001", "10001", "10001", "01110"}},
    {'V', {"10001", "10001", "10001", "10001", "10001", "01010", "00100"}},
    {'W', {"10001", "10001", "10001", "10101", "10101", "10101", "01010"}},
    {'X', {"10001", "10001", "01010", "00100", "01010", "10001", "10001"}},
    {'Y', {"10001", "10001", "01010", "00100", "00100", "00100", "00100"}},
    {'Z', {"11111", "00001", "00010", "00100", "01000", "10000", "11111"}},
    {'0', {"01110", "10001", "10011", "10101", "11001", "10001", "01110"}},
    {'1', {"00100", "01100", "00100", "00100", "00100", "00100", "01110"}},
    {'2', {"01110", "10001", "00001", "00010", "00100", "01000", "11111"}},
    {'3', {"11111", "00010", "00100", "00010", "00001", "10001", "01110"}},
    {'4', {"00010", "00110", "01010", "10010", "11111", "00010", "00010"}},
    {'5', {"11111", "10000", "11110", "00001", "00001", "10001", "01110"}},
    {'6', {"00110", "01000", "10000", "11110", "10001", "10001", "01110"}},
    {'7', {"11111", "00001", "00010", "00100", "01000", "01000", "01000"}},
    {'8', {"01110", "10001", "10001", "01110", "10001", "10001", "01110"}},
    {'9', {"01110", "10001", "10001", "01111", "00001", "00010", "01100"}},
    {'-', {"00000", "00000", "00000", "11111", "00000", "00000", "00000"}},
    {'.', {"00000", "00000", "00000", "00000", "00000", "01100", "01100"}},
    {'!', {"00100", "00100", "00100", "00100", "00100", "00000", "00100"}},
    {'/', {"00001", "00010", "00010", "00100", "01000", "01000", "10000"}},
    {':', {"00000", "01100", "01100", "00000", "01100", "01100", "00000"}},
    {'>', {"01000", "00100", "00010", "00001", "00010", "00100", "01000"}},
    {'<', {"00010", "00100", "01000", "10000", "01000", "00100", "00010"}},
};

// Lower-case letters find their capitals. The cast to unsigned char is needed because toupper is
// undefined for negative values other than EOF. Null means there is no glyph.
const Glyph* FindGlyph(char c) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& g : kGlyphs)
        if (g.c == upper) return &g;
    return nullptr;
}

// The rotation applies first and the move second, so a piece turns about its own origin. Callers
// multiply their scale on the right, which stretches the piece along its own axes before it is
// turned.
Matrix4 Placement(const Vector3& position, const Vector3& rotation) {
    return glm::translate(Matrix4(1.f), position) * glm::mat4_cast(math::Euler(rotation));
}

}  // namespace

void GeometryPiece::Visit(FieldVisitor& v) {
    GW_FIELD(v, shape);
    GW_FIELD(v, position);
    GW_FIELD(v, rotation);
    GW_FIELD(v, size);
    GW_FIELD(v, color);
    GW_FIELD(v, text);
    GW_FIELD(v, segments);
    GW_FIELD(v, surface);
}

void StaticGeometry::Visit(FieldVisitor& v) {
    GW_FIELD(v, pieces);
    GW_FIELD(v, shader);
    GW_FIELD(v, castShadows);
    GW_FIELD(v, receiveShadows);
}

// A name's place in the table is its SurfaceKind value, so the table must keep the order of the
// enum. The match is exact, including case, and `kind` is left untouched when the name is unknown.
bool StaticGeometry::SurfaceKindOf(const std::string& name, SurfaceKind& kind) {
    static const char* const kNames[kSurfaceKindCount] = {
        "",       "Concrete", "Asphalt", "Sandbag",    "ChainLink",
        "Gravel", "Grass",    "Dirt",    "Corrugated", "Wood"};
    for (int i = 0; i < kSurfaceKindCount; ++i)
        if (name == kNames[i]) {
            kind = static_cast<SurfaceKind>(i);
            return true;
        }
    return false;
}

// A space has no entry in the table but counts as known, because a gap is what it should show.
bool StaticGeometry::HasGlyph(char c) {
    return c == ' ' || FindGlyph(c) != nullptr;
}

void StaticGeometry::AddText(MeshBuilder& builder, const std::string& text, float height,
                             float depth, const Matrix4& placement, const Color& color) {
    if (text.empty() || height <= 0.f) return;
    // Only the letters' faces are drawn: a few millimetres of side never shows, and the back
    // lies against the board. The face is the reading side of a unit box.
    static const std::shared_ptr<Mesh> face = [] {
        // Built on the first call and reused for each rectangle of each later text.
        const auto box = Mesh::Box();
        const std::vector<std::uint32_t>& all = box->indices();
        std::vector<std::uint32_t> kept;
        std::vector<Vector3> vertices, normals;
        std::vector<Vector2> uv;
        std::map<std::uint32_t, std::uint32_t> index;
        for (std::size_t t = 0; t + 2 < all.size(); t += 3) {
            // Testing one corner is enough, as the three corners of a flat box face share a
            // normal. Only triangles facing -z pass.
            if (box->normals()[all[t]].z > -0.5f) continue;
            for (std::size_t k = t; k < t + 3; ++k) {
                // Maps an index of the box to its index in the smaller mesh. A corner met again
                // keeps its first number, so two triangles sharing an edge need four vertices for
                // their six indices.
                const auto [it, added] =
                    index.emplace(all[k], static_cast<std::uint32_t>(vertices.size()));
                if (added) {
                    vertices.push_back(box->vertices()[all[k]]);
                    normals.push_back(box->normals()[all[k]]);
                    uv.push_back(box->uv()[all[k]]);
                }
                kept.push_back(it->second);
            }
        }
        auto m = std::make_shared<Mesh>();
        m->SetVertices(std::move(vertices));
        m->SetNormals(std::move(normals));
        m->SetUV(std::move(uv));
        m->SetIndices(std::move(kept));
        return m;
    }();
    const float pixel = height / 7.f;
    const float advance = 6.f * pixel;  // five pixels and a gap
    // The gap after the last letter is taken off so the text is truly centred. For "AB" at height
    // 0.7, pixel is 0.1 and advance 0.6, so width is 1.1 and the first letter starts at -0.55.
    const float width = advance * static_cast<float>(text.size()) - pixel;
    float left = -width * 0.5f;
    // A rectangle of lit pixels: a run of one row, carried down the rows below it that have
    // the same run.
    struct Block {
        // `end` is one past the last lit column, while `top` and `bottom` are both included.
        int col, end, top, bottom;
    };
    for (char c : text) {
        if (const Glyph* g = FindGlyph(c)) {
            std::vector<Block> blocks;
            for (int row = 0; row < 7; ++row) {
                const char* bits = g->rows[row];
                int col = 0;
                while (col < 5) {
                    if (bits[col] != '1') {
                        ++col;
                        continue;
                    }
                    int end = col;
                    while (end < 5 && bits[end] == '1') ++end;
                    // A block grows only if it ended on the row just above and covers exactly the
                    // same columns. 'T' becomes two blocks: the bar in row 0, and the stem in
                    // column 2 from row 1 to row 6, instead of eleven single pixels.
                    const auto above =
                        std::find_if(blocks.begin(), blocks.end(), [&](const Block& b) {
                            return b.bottom == row - 1 && b.col == col && b.end == end;
                        });
                    if (above != blocks.end())
                        above->bottom = row;
                    else
                        blocks.push_back({col, end, row, row});
                    col = end;
                }
            }
            for (const Block& b : blocks) {
                const float x0 = left + static_cast<float>(b.col) * pixel;
                const float run = static_cast<float>(b.end - b.col) * pixel;
                const float rows = static_cast<float>(b.bottom - b.top + 1);
                // Rows count downwards from the top edge while y points up. The stem of 'T' at
                // height 0.7 has top 1 and six rows, so its centre is 0.35 - (1 + 3) * 0.1 =
                // -0.05.
                const float y = height * 0.5f - (static_cast<float>(b.top) + rows * 0.5f) * pixel;
                const Vector3 centre(x0 + run * 0.5f, y, 0.f);
                builder.Add(*face,
                            placement * glm::translate(Matrix4(1.f), centre) *
                                glm::scale(Matrix4(1.f), Vector3(run, rows * pixel, depth)),
                            color);
            }
        }
        // Runs for characters without a glyph as well, which is what leaves their gap.
        left += advance;
    }
}

std::shared_ptr<Mesh> StaticGeometry::BuildMesh(const std::vector<GeometryPiece>& pieces,
                                                const std::string& label) {
    static const auto unitBox = Mesh::Box();
    MeshBuilder builder;
    for (const GeometryPiece& given : pieces) {
        // A copy, because the alpha is overwritten below and the given pieces are const.
        GeometryPiece p = given;
        SurfaceKind kind = SurfaceKind::Plain;
        // On failure `kind` is still Plain, so the piece is drawn all the same.
        if (!SurfaceKindOf(p.surface, kind))
            LogError(label + ": unknown surface '" + p.surface + "' is drawn plain");
        // The surface kind rides in the vertex alpha; the material draws its detail.
        p.color.a = SurfaceAlpha(kind);
        const Matrix4 place = Placement(p.position, p.rotation);
        // Fewer than three segments cannot enclose a round shape.
        const int segments = std::max(3, p.segments);
        if (p.shape == "Box") {
            builder.Add(*unitBox, place * glm::scale(Matrix4(1.f), p.size), p.color);
        } else if (p.shape == "Cylinder") {
            // Radius 0.5 and height 1 fill a unit cube, so scaling by `size` gives the diameters
            // and the height directly. The same holds for the cone.
            builder.Add(*Mesh::Cylinder(0.5f, 1.f, segments),
                        place * glm::scale(Matrix4(1.f), p.size), p.color);
        } else if (p.shape == "Cone") {
            builder.Add(*Mesh::Cone(0.5f, 1.f, segments), place * glm::scale(Matrix4(1.f), p.size),
                        p.color);
        } else if (p.shape == "Sphere") {
            // The last argument follows the segments: 10 gives 6, while 3 would give 2 and is
            // raised to 3.
            builder.Add(*Mesh::Sphere(0.5f, segments, std::max(3, segments / 2 + 1)),
                        place * glm::scale(Matrix4(1.f), p.size), p.color);
        } else if (p.shape == "Text") {
            // Text gets its height and depth as arguments and no scale in the matrix, so size.x
            // has no effect on it.
            AddText(builder, p.text, p.size.y, p.size.z, place, p.color);
        } else {
            LogError(label + ": a piece of unknown shape '" + p.shape + "' is left out");
        }
    }
    return builder.Build(label);
}

void StaticGeometry::Awake() {
    auto* renderer = GetComponent<MeshRenderer>();
    // A renderer already on the object is reused, though its mesh and shadow settings are
    // replaced.
    if (!renderer) renderer = gameObject()->AddComponent<MeshRenderer>();
    renderer->mesh = BuildMesh(pieces, gameObject()->name);
    renderer->castShadows = castShadows;
    renderer->receiveShadows = receiveShadows;
    // Materials already on the renderer are kept; one is made only when the list is empty, which
    // also means front() below has an element to return.
    if (renderer->sharedMaterials.empty())
        renderer->sharedMaterials.push_back(Material::Colored(Color::White(), shader));
    // Only scenery with a surface draws the detail: the plain program is cheaper.
    const bool surfaced = std::any_of(pieces.begin(), pieces.end(),
                                      [](const GeometryPiece& p) { return !p.surface.empty(); });
    // The keyword is set either way, so a material that arrives with it on is switched off for
    // scenery without surfaces.
    if (Material* material = renderer->sharedMaterials.front().get()) {
        if (surfaced)
            material->EnableKeyword(kSurfaceDetailKeyword);
        else
            material->DisableKeyword(kSurfaceDetailKeyword);
    }
}

}  // namespace gw
