#pragma once
// A static triangle mesh (floors, walls, terrain) in the object's local space, typically fed
// from a render mesh: meshCollider->SetMesh(mesh->vertices(), mesh->indices()). It collides
// with bodies and controllers but never as part of a moving body; `center` is not used.
// Both faces of each triangle are solid, for rays too.
#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace gw {

class MeshCollider final : public Collider {
    GW_COMPONENT(MeshCollider)
public:
    /// Three indices per triangle. A trailing partial triangle is ignored; returns false and
    /// keeps the previous mesh when an index is out of range or a vertex is not finite.
    bool SetMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

    ColliderShape shape() const override { return ColliderShape::Mesh; }
    void Visit(FieldVisitor& v) override;

private:
    static bool Valid(const std::vector<Vector3>& vertices,
                      const std::vector<std::uint32_t>& indices);
    std::vector<Vector3> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace gw
