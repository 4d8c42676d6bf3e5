/*
 * Holds a triangle mesh for collision and accepts it only when every vertex is finite and every
 * used index is in range.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>

#include "engine/core/Log.h"

namespace gw {

GW_REGISTER_COMPONENT(MeshCollider);

bool MeshCollider::Valid(const std::vector<Vector3>& vertices,
                         const std::vector<std::uint32_t>& indices) {
    for (const Vector3& v : vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
    // Only whole triangles count: 7 indices give 7 / 3 * 3 = 6, and both callers cut the leftover
    // off.
    std::size_t used = indices.size() / 3 * 3;
    for (std::size_t i = 0; i < used; ++i)
        if (indices[i] >= vertices.size()) return false;
    return true;
}

bool MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices) {
    if (!Valid(vertices, indices)) return false;
    indices.resize(indices.size() / 3 * 3);
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ShapeChanged();
    return true;
}

void MeshCollider::Visit(FieldVisitor& v) {
    Collider::Visit(v);
    ::gw::Visit(v, "vertices", vertices_);
    ::gw::Visit(v, "indices", indices_);
    // Loading fills the fields directly, bypassing SetMesh, so the check and the trim are repeated
    // here before the shape is rebuilt.
    if (v.Loading()) {
        if (!Valid(vertices_, indices_)) {
            LogError(
                "MeshCollider: an index is out of range or a vertex is not finite; mesh dropped");
            vertices_.clear();
            indices_.clear();
        }
        indices_.resize(indices_.size() / 3 * 3);
        ShapeChanged();
    }
}

}  // namespace gw
