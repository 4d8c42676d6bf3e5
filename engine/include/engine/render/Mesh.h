#pragma once
// Triangle meshes: vertex arrays in memory, procedural primitives and a builder that composes
// low-poly models from transformed primitives. Physics reads vertices() and indices() for
// triangle-mesh colliders.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Ray.h"

namespace gw {

/// A per-vertex offset set blended in by a weight (0..100 as character content uses it).
struct BlendShape {
    std::string name;
    std::vector<Vector3> deltaVertices;
    std::vector<Vector3> deltaNormals;  // may be empty
};

/// A range of the index list drawn with one material (material i draws sub-mesh i).
struct SubMesh {
    int firstIndex = 0;
    int indexCount = 0;
    bool operator==(const SubMesh&) const = default;
};

class Mesh {
public:
    Mesh();
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    /// Three indices per triangle, wound so that cross(b - a, c - a) points out of the front.
    const std::vector<std::uint32_t>& indices() const { return indices_; }

    void SetVertices(std::vector<Vector3> v);
    void SetNormals(std::vector<Vector3> n);
    void SetUV(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> c);
    /// Indices outside the vertex range are rejected: returns false and keeps the old ones.
    bool SetIndices(std::vector<std::uint32_t> indices);
    void Clear();

    /// At least one (the whole index list) unless set. Setting new indices resets them.
    int subMeshCount() const;
    SubMesh GetSubMesh(int index) const;
    /// Ranges must lie inside the index list on whole triangles; otherwise nothing changes
    /// and the result is false.
    bool SetSubMeshes(std::vector<SubMesh> subMeshes);

    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
    /// Smooth normals from the triangles (area-weighted).
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }

    // Blend shapes.
    /// Adds a shape; its delta lists must match the vertex count (else false, nothing added).
    bool AddBlendShape(BlendShape shape);
    int blendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
    const BlendShape* GetBlendShape(int index) const;
    int GetBlendShapeIndex(std::string_view name) const;
    void ClearBlendShapes();

    /// A copy of the geometry with blend weights (0..100 each) applied.
    std::shared_ptr<Mesh> Blended(const std::vector<float>& weights) const;
    std::shared_ptr<Mesh> Clone() const;

    /// The nearest triangle hit along `ray` (mesh-local), distance into `distance`.
    bool Raycast(const Ray& ray, float& distance) const;

    /// Changes on every geometry edit, so the GPU copy follows.
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }

    // Procedural primitives, centred on the origin (the plane lies in XZ facing +Y).
    static std::shared_ptr<Mesh> Box(const Vector3& size = Vector3(1));
    static std::shared_ptr<Mesh> Plane(float width = 10, float depth = 10, int subdivisions = 1);
    /// A flat rectangle in XY facing -Z (towards a camera looking along +Z), for signs and photos.
    static std::shared_ptr<Mesh> Quad(float width = 1, float height = 1);
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2, int segments = 16);
    /// Height is the full height including the two half-sphere caps (at least 2 * radius).
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2, int segments = 16);
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 16, int rings = 12);
    /// Base at y = -height/2, apex at +height/2.
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1, int segments = 16);
    /// Primitive by name: "Box"/"Cube", "Plane", "Quad", "Cylinder", "Capsule", "Sphere", "Cone"
    /// with their default sizes; null for another name.
    static std::shared_ptr<Mesh> Primitive(std::string_view name);

private:
    std::vector<Vector3> vertices_, normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<std::uint32_t> indices_;
    std::vector<BlendShape> blendShapes_;
    std::vector<SubMesh> subMeshes_;
    Bounds bounds_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

/// Composes one mesh from pieces, each placed by a matrix and tinted through vertex colours.
/// Blend shapes that widen the model can be added from the composed geometry.
class MeshBuilder {
public:
    /// Appends `mesh` moved by `transform` (normals follow), vertex colour `tint` times the
    /// piece's own colours.
    MeshBuilder& Add(const Mesh& mesh, const Matrix4& transform = Matrix4(1.f),
                     const Color& tint = Color::White());
    MeshBuilder& Add(const Mesh& mesh, const Vector3& position, const Quaternion& rotation,
                     const Vector3& scale, const Color& tint = Color::White());
    MeshBuilder& AddBox(const Vector3& center, const Vector3& size,
                        const Color& tint = Color::White(),
                        const Quaternion& rotation = Quaternion(1, 0, 0, 0));
    MeshBuilder& AddCylinder(const Vector3& center, float radius, float height,
                             const Color& tint = Color::White(), int segments = 12,
                             const Quaternion& rotation = Quaternion(1, 0, 0, 0));
    MeshBuilder& AddSphere(const Vector3& center, float radius, const Color& tint = Color::White(),
                           int segments = 12, int rings = 8);
    MeshBuilder& AddCapsule(const Vector3& center, float radius, float height,
                            const Color& tint = Color::White(), int segments = 12,
                            const Quaternion& rotation = Quaternion(1, 0, 0, 0));
    MeshBuilder& AddCone(const Vector3& center, float radius, float height,
                         const Color& tint = Color::White(), int segments = 12,
                         const Quaternion& rotation = Quaternion(1, 0, 0, 0));

    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    bool empty() const { return vertices_.empty(); }

    /// Pieces added from now on form a new sub-mesh (drawn with the next material of the
    /// renderer: skin, eyes, clothing of one model). Returns its index. The first pieces are
    /// sub-mesh 0 without a call.
    int BeginSubMesh();

    /// A blend shape that, at weight 100, scales every vertex's distance from the vertical axis
    /// through `axisPoint` by (1 + amount) within the height range [minY, maxY] (fatness).
    void AddWidthBlendShape(std::string name, float amount, const Vector3& axisPoint = Vector3(0),
                            float minY = -1e30f, float maxY = 1e30f);

    /// The composed mesh (normals and bounds computed). The builder is left empty.
    std::shared_ptr<Mesh> Build(std::string name = "Built");

private:
    std::vector<Vector3> vertices_, normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<std::uint32_t> indices_;
    std::vector<BlendShape> shapes_;
    std::vector<int> subMeshStarts_;  // first index of each sub-mesh after the first
};

}  // namespace gw
