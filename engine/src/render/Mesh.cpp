/*
 * Holds mesh geometry on the CPU, generates primitive shapes and merges pieces into one mesh. Mesh
 * setters check indices, sub-meshes and blend shapes against the current arrays, so vertices go in
 * first, then indices, then sub-meshes and shapes; edits call MarkChanged. Primitives collect
 * vertices in a Geometry, which settles the winding, and pass them on through the setters.
 * MeshBuilder appends transformed meshes to its own arrays, and Build hands these over in the same
 * order and leaves the builder empty.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "render/ResourceIds.h"

namespace gw {

Bounds Bounds::Transformed(const Matrix4& m) const {
    // Arvo's method: the new half-size is |M| times the old one.
    Vector3 c = Vector3(m * Vector4(center, 1.f));
    Vector3 e(0);
    // glm stores columns first, so m[col][row] is the matrix element at that row. Translation only
    // moves the centre. A box with half-size 1 turned 45 degrees about Y gets 0.707 + 0.707 =
    // 1.414 along x and z: the result encloses the turned box but can be looser than bounds taken
    // from the vertices.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) e[row] += std::fabs(m[col][row]) * extents[col];
    return {c, e};
}

Mesh::Mesh() : id_(render::NextResourceId()) {}
// Releases what the renderer keeps under this id, so an id must belong to one Mesh only. Clone and
// Blended follow this by constructing a new Mesh and not copying id_.
Mesh::~Mesh() {
    render::ReleaseMesh(id_);
}

void Mesh::SetVertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    // Indices beyond the new vertex range would read past the arrays: drop them.
    for (auto i : indices_)
        if (i >= vertices_.size()) {
            // One bad index drops the whole list: taking out single indices would shift the
            // triples after it and the ranges of the sub-meshes.
            indices_.clear();
            subMeshes_.clear();
            break;
        }
    RecalculateBounds();
    MarkChanged();
}
void Mesh::SetNormals(std::vector<Vector3> n) {
    normals_ = std::move(n);
    MarkChanged();
}
void Mesh::SetUV(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    MarkChanged();
}
void Mesh::SetColors(std::vector<Color> c) {
    colors_ = std::move(c);
    MarkChanged();
}
// Takes whole triangles whose indices fit the current vertices, so call SetVertices first. On
// false the old indices stay. On success the sub-meshes are cleared, since their ranges described
// the old list.
bool Mesh::SetIndices(std::vector<std::uint32_t> indices) {
    if (indices.size() % 3 != 0) return false;
    for (auto i : indices)
        if (i >= vertices_.size()) return false;
    indices_ = std::move(indices);
    subMeshes_.clear();
    MarkChanged();
    return true;
}

int Mesh::subMeshCount() const {
    return subMeshes_.empty() ? 1 : static_cast<int>(subMeshes_.size());
}

SubMesh Mesh::GetSubMesh(int index) const {
    // Without explicit sub-meshes the whole index list counts as one, matching the 1 from
    // subMeshCount.
    if (subMeshes_.empty()) return {0, static_cast<int>(indices_.size())};
    // Out-of-range indices are clamped: with three sub-meshes, 5 gives the last and -1 the first.
    index = std::clamp(index, 0, static_cast<int>(subMeshes_.size()) - 1);
    return subMeshes_[index];
}

// Each range must start and end on a triangle and lie inside the index list; one bad range rejects
// the set and keeps the old one. The sum is taken in size_t so that two large ints cannot
// overflow. Gaps and overlaps between ranges are accepted. Call this after SetIndices, which
// clears the list.
bool Mesh::SetSubMeshes(std::vector<SubMesh> subMeshes) {
    for (const SubMesh& sm : subMeshes)
        if (sm.firstIndex < 0 || sm.indexCount < 0 || sm.firstIndex % 3 || sm.indexCount % 3 ||
            std::size_t(sm.firstIndex) + sm.indexCount > indices_.size())
            return false;
    subMeshes_ = std::move(subMeshes);
    MarkChanged();
    return true;
}
void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    indices_.clear();
    blendShapes_.clear();
    subMeshes_.clear();
    bounds_ = {};
    MarkChanged();
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size(), Vector3(0));
    for (std::size_t t = 0; t + 2 < indices_.size(); t += 3) {
        auto a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
        // The cross product is left unnormalised: its length is twice the triangle's area, so
        // larger triangles pull harder on the normal of a shared vertex. Vertices that share a
        // position but not an index are not smoothed together, which keeps hard edges.
        Vector3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        n[a] += face;
        n[b] += face;
        n[c] += face;
    }
    for (auto& v : n) v = math::SafeNormalize(v);
    normals_ = std::move(n);
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starts from a real vertex rather than zero, or a mesh away from the origin would get bounds
    // that reach back to it.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (auto& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

// Blended reads the deltas by vertex index without a check, so the counts must match here. Normal
// deltas may be absent, but not partial.
bool Mesh::AddBlendShape(BlendShape shape) {
    if (shape.deltaVertices.size() != vertices_.size()) return false;
    if (!shape.deltaNormals.empty() && shape.deltaNormals.size() != vertices_.size()) return false;
    blendShapes_.push_back(std::move(shape));
    MarkChanged();
    return true;
}
const BlendShape* Mesh::GetBlendShape(int index) const {
    if (index < 0 || index >= blendShapeCount()) return nullptr;
    return &blendShapes_[index];
}
// With duplicate names the first shape wins; -1 means none was found.
int Mesh::GetBlendShapeIndex(std::string_view n) const {
    for (int i = 0; i < blendShapeCount(); ++i)
        if (blendShapes_[i].name == n) return i;
    return -1;
}
void Mesh::ClearBlendShapes() {
    blendShapes_.clear();
    MarkChanged();
}

// A deep copy with its own id. Bounds are copied rather than recalculated.
std::shared_ptr<Mesh> Mesh::Clone() const {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    m->vertices_ = vertices_;
    m->normals_ = normals_;
    m->uv_ = uv_;
    m->colors_ = colors_;
    m->indices_ = indices_;
    m->blendShapes_ = blendShapes_;
    m->subMeshes_ = subMeshes_;
    m->bounds_ = bounds_;
    return m;
}

// Bakes the weighted shapes into a new mesh and leaves this one untouched. The shapes are not
// copied into the result, so blend again from the original, not from a blended mesh.
std::shared_ptr<Mesh> Mesh::Blended(const std::vector<float>& weights) const {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    m->vertices_ = vertices_;
    m->normals_ = normals_;
    m->uv_ = uv_;
    m->colors_ = colors_;
    m->indices_ = indices_;
    m->subMeshes_ = subMeshes_;
    bool normalsMoved = false;
    for (std::size_t s = 0; s < weights.size() && s < blendShapes_.size(); ++s) {
        // Weights are percentages: 25 with a delta of 0.4 moves a vertex by 0.1. They are not
        // clamped, so values above 100 or below 0 extrapolate. Extra weights are ignored, and
        // missing ones count as 0.
        float w = weights[s] / 100.f;
        if (w == 0.f) continue;
        const auto& shape = blendShapes_[s];
        for (std::size_t i = 0; i < m->vertices_.size(); ++i)
            m->vertices_[i] += shape.deltaVertices[i] * w;
        if (!shape.deltaNormals.empty() && m->normals_.size() == m->vertices_.size()) {
            for (std::size_t i = 0; i < m->normals_.size(); ++i)
                m->normals_[i] += shape.deltaNormals[i] * w;
            normalsMoved = true;
        }
    }
    // Done once after the last shape; normalising in between would make the result depend on the
    // order of the shapes.
    if (normalsMoved)
        for (auto& n : m->normals_) n = math::SafeNormalize(n);
    m->RecalculateBounds();
    return m;
}

// Tests each triangle with the Möller–Trumbore method and keeps the nearest hit. The ray must be
// in the mesh's own space, and the distance is in multiples of the direction's length. On a miss
// the distance argument is left unchanged.
bool Mesh::Raycast(const Ray& ray, float& distance) const {
    float best = std::numeric_limits<float>::infinity();
    for (std::size_t t = 0; t + 2 < indices_.size(); t += 3) {
        const Vector3& a = vertices_[indices_[t]];
        const Vector3& b = vertices_[indices_[t + 1]];
        const Vector3& c = vertices_[indices_[t + 2]];
        Vector3 e1 = b - a, e2 = c - a;
        Vector3 p = glm::cross(ray.direction, e2);
        float det = glm::dot(e1, p);
        // A determinant near 0 means the ray runs parallel to the triangle or the triangle has no
        // area; dividing by it would blow up. Using the absolute value lets both faces be hit.
        if (std::fabs(det) < 1e-9f) continue;
        float inv = 1.f / det;
        Vector3 s = ray.origin - a;
        float u = glm::dot(s, p) * inv;
        // u and v are the hit point's weights for corners b and c. The point is inside when
        // neither is negative and their sum is at most 1.
        if (u < 0.f || u > 1.f) continue;
        Vector3 q = glm::cross(s, e1);
        float v = glm::dot(ray.direction, q) * inv;
        if (v < 0.f || u + v > 1.f) continue;
        float d = glm::dot(e2, q) * inv;
        // Hits behind the origin have negative d and are skipped.
        if (d >= 0.f && d < best) best = d;
    }
    if (!std::isfinite(best)) return false;
    distance = best;
    return true;
}

// ---- Primitives -----------------------------------------------------------------------

namespace {

// Collects a primitive's vertices and triangles. The arrays v, n and uv grow together through
// Vertex, so one index is valid in all three. Make moves them out, so a Geometry serves for one
// mesh.
struct Geometry {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> idx;

    std::uint32_t Vertex(const Vector3& p, const Vector3& normal, const Vector2& t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<std::uint32_t>(v.size() - 1);
    }
    // Adds the triangle unless it is degenerate, wound so that its face points along the
    // vertex normals (the primitives are convex, so the normals decide).
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        Vector3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
        // Compares a squared length, so the cross product counts as zero when shorter than 1e-7.
        // This is what removes the collapsed triangles at the poles of LatLong.
        if (glm::dot(face, face) < 1e-14f) return;
        if (glm::dot(face, n[a] + n[b] + n[c]) < 0.f) std::swap(b, c);
        idx.insert(idx.end(), {a, b, c});
    }
    // Corners must be given in order around the quad, either way round, as Triangle fixes the
    // winding. When two neighbouring corners coincide, one half is degenerate and the other
    // remains.
    void QuadTris(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    std::shared_ptr<Mesh> Make(const char* name) {
        auto m = std::make_shared<Mesh>();
        m->name = name;
        // Vertices go first because SetIndices checks against them and would refuse the list on an
        // empty mesh.
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetUV(std::move(uv));
        m->SetIndices(std::move(idx));
        return m;
    }
};

Vector3 Ring(float angle) {
    return {std::cos(angle), 0.f, std::sin(angle)};
}

// Lat-long body: `rings` bands from the top pole to the bottom pole; the upper half is lifted
// by `lift` and the lower half lowered by it (a capsule; 0 gives a sphere).
void LatLong(Geometry& g, float radius, float lift, int segments, int rings) {
    segments = std::max(3, segments);
    // An odd count is rounded up: 5 rings become 6.
    rings = std::max(2, rings + (rings % 2));  // even, so the equator is a ring
    std::vector<std::vector<std::uint32_t>> rows;
    for (int r = 0; r <= rings; ++r) {
        float phi = math::kPi * r / rings;  // 0 top .. pi bottom
        // A capsule gets the equator ring twice, once lifted and once lowered; the band between
        // the copies becomes its straight side. With 8 rings a sphere has 9 rows of vertices and a
        // capsule 10.
        std::vector<std::vector<std::uint32_t>> copies(r == rings / 2 && lift > 0.f ? 2 : 1);
        for (std::size_t copy = 0; copy < copies.size(); ++copy) {
            float yOffset = (r < rings / 2 || (r == rings / 2 && copy == 0)) ? lift : -lift;
            // The first column is repeated at the end with u = 1; sharing it would run the texture
            // backwards across the last segment.
            for (int s = 0; s <= segments; ++s) {
                float theta = 2.f * math::kPi * s / segments;
                Vector3 dir = Ring(theta) * std::sin(phi) + Vector3(0, std::cos(phi), 0);
                copies[copy].push_back(g.Vertex(dir * radius + Vector3(0, yOffset, 0), dir,
                                                {float(s) / segments, 1.f - float(r) / rings}));
            }
        }
        for (auto& c : copies) rows.push_back(std::move(c));
    }
    for (std::size_t r = 0; r + 1 < rows.size(); ++r)
        for (int s = 0; s < segments; ++s)
            g.QuadTris(rows[r][s], rows[r][s + 1], rows[r + 1][s + 1], rows[r + 1][s]);
}

// A flat fan around a centre vertex. Triangle turns it to face along the given normal, so the same
// code makes top and bottom caps.
void Disc(Geometry& g, float radius, float y, const Vector3& normal, int segments) {
    auto centre = g.Vertex({0, y, 0}, normal, {0.5f, 0.5f});
    std::vector<std::uint32_t> rim;
    for (int s = 0; s <= segments; ++s) {
        Vector3 d = Ring(2.f * math::kPi * s / segments);
        rim.push_back(g.Vertex(d * radius + Vector3(0, y, 0), normal,
                               {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f}));
    }
    for (int s = 0; s < segments; ++s) g.Triangle(centre, rim[s], rim[s + 1]);
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Box(const Vector3& size) {
    Geometry g;
    Vector3 h = size * 0.5f;
    const Vector3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    // Each face has four vertices of its own, 24 in all, because corners shared between faces
    // could not hold three different normals.
    for (const Vector3& n : normals) {
        // u and w span the face. For the top and bottom, the cross product with the up axis would
        // be zero, so the x axis is used instead.
        Vector3 u = std::fabs(n.y) > 0.5f ? Vector3(1, 0, 0) : glm::cross(Vector3(0, 1, 0), n);
        Vector3 w = glm::cross(n, u);
        Vector3 c = n * h;
        // Multiplying an axis by h picks the half-size along it. For size (2, 4, 6) the +x face
        // has its centre at (1, 0, 0), hu = (0, 0, -3) and hw = (0, 2, 0).
        Vector3 hu = u * h, hw = w * h;
        auto a = g.Vertex(c - hu - hw, n, {0, 0});
        auto b = g.Vertex(c + hu - hw, n, {1, 0});
        auto cc = g.Vertex(c + hu + hw, n, {1, 1});
        auto d = g.Vertex(c - hu + hw, n, {0, 1});
        g.QuadTris(a, b, cc, d);
    }
    return g.Make("Box");
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth, int subdivisions) {
    Geometry g;
    // Cells per side, at least 1. Two cells give 9 vertices and 8 triangles.
    int n = std::max(1, subdivisions);
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            g.Vertex({width * (float(i) / n - 0.5f), 0.f, depth * (float(j) / n - 0.5f)}, {0, 1, 0},
                     {float(i) / n, float(j) / n});
    // Matches the order of the loop above, row by row: with n = 2, at(1, 1) is 1 * 3 + 1 = 4, the
    // middle vertex.
    auto at = [n](int i, int j) { return static_cast<std::uint32_t>(j * (n + 1) + i); };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            g.QuadTris(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
    return g.Make("Plane");
}

std::shared_ptr<Mesh> Mesh::Quad(float width, float height) {
    Geometry g;
    // Faces -z and has no back side, so it is seen from the -z side unless drawn double-sided.
    Vector3 n(0, 0, -1);
    float x = width * 0.5f, y = height * 0.5f;
    auto a = g.Vertex({-x, -y, 0}, n, {0, 0});
    auto b = g.Vertex({x, -y, 0}, n, {1, 0});
    auto c = g.Vertex({x, y, 0}, n, {1, 1});
    auto d = g.Vertex({-x, y, 0}, n, {0, 1});
    g.QuadTris(a, b, c, d);
    return g.Make("Quad");
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    Geometry g;
    segments = std::max(3, segments);
    float h = height * 0.5f;
    std::vector<std::uint32_t> top, bottom;
    for (int s = 0; s <= segments; ++s) {
        Vector3 d = Ring(2.f * math::kPi * s / segments);
        float u = float(s) / segments;
        bottom.push_back(g.Vertex(d * radius + Vector3(0, -h, 0), d, {u, 0}));
        top.push_back(g.Vertex(d * radius + Vector3(0, h, 0), d, {u, 1}));
    }
    for (int s = 0; s < segments; ++s) g.QuadTris(bottom[s], bottom[s + 1], top[s + 1], top[s]);
    // The caps add rim vertices of their own, as their normals point along y while those of the
    // side point outwards.
    Disc(g, radius, h, {0, 1, 0}, segments);
    Disc(g, radius, -h, {0, -1, 0}, segments);
    return g.Make("Cylinder");
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments) {
    Geometry g;
    // Height includes both round ends: radius 0.5 and height 2 give a lift of 0.5. If height is
    // less than twice the radius, the lift is 0 and the result is a sphere.
    float lift = std::max(0.f, height * 0.5f - radius);
    LatLong(g, radius, lift, segments, std::max(4, segments / 2 * 2));
    return g.Make("Capsule");
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    Geometry g;
    LatLong(g, radius, 0.f, segments, rings);
    return g.Make("Sphere");
}

std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int segments) {
    Geometry g;
    segments = std::max(3, segments);
    float h = height * 0.5f;
    for (int s = 0; s < segments; ++s) {
        float a0 = 2.f * math::kPi * s / segments, a1 = 2.f * math::kPi * (s + 1) / segments;
        float am = (a0 + a1) * 0.5f;
        auto slope = [&](float a) {
            Vector3 d = Ring(a);
            // Perpendicular to the slanted side: that side runs by (-radius, height) in the radial
            // plane, and its dot product with (height, radius) is 0.
            return glm::normalize(Vector3(d.x * height, radius, d.z * height));
        };
        auto b0 =
            g.Vertex(Ring(a0) * radius + Vector3(0, -h, 0), slope(a0), {float(s) / segments, 0});
        auto b1 = g.Vertex(Ring(a1) * radius + Vector3(0, -h, 0), slope(a1),
                           {float(s + 1) / segments, 0});
        // Each segment has its own tip vertex, with the normal of the segment's middle, since one
        // shared tip could not face all ways.
        auto apex = g.Vertex({0, h, 0}, slope(am), {(s + 0.5f) / segments, 1});
        g.Triangle(b0, b1, apex);
    }
    Disc(g, radius, -h, {0, -1, 0}, segments);
    return g.Make("Cone");
}

// Ignores case, uses the default sizes and returns null for an unknown name. The lambda takes
// unsigned char because tolower is undefined for negative values other than EOF.
std::shared_ptr<Mesh> Mesh::Primitive(std::string_view name) {
    std::string n(name);
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
    if (n == "box" || n == "cube") return Box();
    if (n == "plane") return Plane();
    if (n == "quad") return Quad();
    if (n == "cylinder") return Cylinder();
    if (n == "capsule") return Capsule();
    if (n == "sphere") return Sphere();
    if (n == "cone") return Cone();
    return nullptr;
}

// ---- MeshBuilder ----------------------------------------------------------------------

MeshBuilder& MeshBuilder::Add(const Mesh& mesh, const Matrix4& transform, const Color& tint) {
    // Taken before new vertices are added: with 24 already present, index 3 of the added mesh
    // becomes 27.
    auto base = static_cast<std::uint32_t>(vertices_.size());
    // The inverse transpose keeps normals at right angles to the surface under uneven scaling. It
    // needs an invertible matrix, so no axis may have scale 0.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    bool flip = glm::determinant(glm::mat3(transform)) < 0.f;
    const auto& v = mesh.vertices();
    for (std::size_t i = 0; i < v.size(); ++i) {
        vertices_.push_back(Vector3(transform * Vector4(v[i], 1.f)));
        // Missing normals, UVs and colours are filled in, so the four arrays stay the same length
        // whatever is added.
        Vector3 n = i < mesh.normals().size() ? mesh.normals()[i] : Vector3(0, 1, 0);
        normals_.push_back(math::SafeNormalize(normalMatrix * n));
        uv_.push_back(i < mesh.uv().size() ? mesh.uv()[i] : Vector2(0));
        Color c = i < mesh.colors().size() ? mesh.colors()[i] : Color::White();
        // Alpha is multiplied too. With surface detail on, the surface shader reads it as the
        // kind, so a tint alpha of 0.75 on a white mesh selects kind 4.
        colors_.push_back({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
    }
    const auto& idx = mesh.indices();
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        // A mirroring transform turns faces inside out; rewind to keep them facing outwards.
        indices_.push_back(base + idx[t]);
        indices_.push_back(base + idx[flip ? t + 2 : t + 1]);
        indices_.push_back(base + idx[flip ? t + 1 : t + 2]);
    }
    return *this;
}

MeshBuilder& MeshBuilder::Add(const Mesh& mesh, const Vector3& position, const Quaternion& rotation,
                              const Vector3& scale, const Color& tint) {
    // Applied from right to left: scale, then rotation, then translation.
    Matrix4 m = glm::translate(Matrix4(1.f), position) * glm::mat4_cast(rotation) *
                glm::scale(Matrix4(1.f), scale);
    return Add(mesh, m, tint);
}

MeshBuilder& MeshBuilder::AddBox(const Vector3& center, const Vector3& size, const Color& tint,
                                 const Quaternion& rotation) {
    // Built once and reused. The size is passed as the scale, which relies on the default box
    // having sides of 1.
    static const auto unit = Mesh::Box();
    return Add(*unit, center, rotation, size, tint);
}

MeshBuilder& MeshBuilder::AddCylinder(const Vector3& center, float radius, float height,
                                      const Color& tint, int segments, const Quaternion& rotation) {
    return Add(*Mesh::Cylinder(radius, height, segments), center, rotation, Vector3(1), tint);
}

MeshBuilder& MeshBuilder::AddSphere(const Vector3& center, float radius, const Color& tint,
                                    int segments, int rings) {
    // glm takes w first, so this quaternion is no rotation.
    return Add(*Mesh::Sphere(radius, segments, rings), center, Quaternion(1, 0, 0, 0), Vector3(1),
               tint);
}

MeshBuilder& MeshBuilder::AddCapsule(const Vector3& center, float radius, float height,
                                     const Color& tint, int segments, const Quaternion& rotation) {
    return Add(*Mesh::Capsule(radius, height, segments), center, rotation, Vector3(1), tint);
}

MeshBuilder& MeshBuilder::AddCone(const Vector3& center, float radius, float height,
                                  const Color& tint, int segments, const Quaternion& rotation) {
    return Add(*Mesh::Cone(radius, height, segments), center, rotation, Vector3(1), tint);
}

// Returns the index of the sub-mesh that starts here. Pieces added before the first call form
// sub-mesh 0, so the first call returns 1.
int MeshBuilder::BeginSubMesh() {
    int start = static_cast<int>(indices_.size());
    // An empty sub-mesh before this one still counts, so material indices stay as written.
    subMeshStarts_.push_back(start);
    return static_cast<int>(subMeshStarts_.size());
}

// Makes a shape that pushes vertices away from a vertical axis, within a height range that
// includes both ends. At weight 100, a vertex 0.2 from the axis moves 0.1 outwards for amount 0.5;
// a negative amount narrows. It covers just the pieces added so far and leaves normals alone.
void MeshBuilder::AddWidthBlendShape(std::string name, float amount, const Vector3& axisPoint,
                                     float minY, float maxY) {
    BlendShape shape;
    shape.name = std::move(name);
    shape.deltaVertices.resize(vertices_.size(), Vector3(0));
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        const Vector3& p = vertices_[i];
        if (p.y < minY || p.y > maxY) continue;
        shape.deltaVertices[i] = Vector3(p.x - axisPoint.x, 0.f, p.z - axisPoint.z) * amount;
    }
    shapes_.push_back(std::move(shape));
}

std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) {
    auto m = std::make_shared<Mesh>();
    m->name = std::move(name);
    // Read before the move below, which empties vertices_; the index count is taken early for the
    // same reason.
    std::size_t count = vertices_.size();
    m->SetVertices(std::move(vertices_));
    m->SetNormals(std::move(normals_));
    m->SetUV(std::move(uv_));
    m->SetColors(std::move(colors_));
    int indexCount = static_cast<int>(indices_.size());
    m->SetIndices(std::move(indices_));
    if (!subMeshStarts_.empty()) {
        std::vector<SubMesh> subs;
        int start = 0;
        // Turns start positions into ranges. Starts 36 and 60 with 90 indices give {0, 36}, {36,
        // 24} and, from the line after the loop, {60, 30}.
        for (int next : subMeshStarts_) {
            subs.push_back({start, next - start});
            start = next;
        }
        subs.push_back({start, indexCount - start});
        m->SetSubMeshes(std::move(subs));
    }
    // Shapes are padded with zeros up to the final vertex count, or AddBlendShape would refuse
    // them.
    for (auto& s : shapes_) {
        // Pieces added after the shape was made do not move with it.
        s.deltaVertices.resize(count, Vector3(0));
        m->AddBlendShape(std::move(s));
    }
    *this = MeshBuilder();
    return m;
}

}  // namespace gw
