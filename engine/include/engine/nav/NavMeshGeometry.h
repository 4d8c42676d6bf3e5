#pragma once
// World-space triangles a navigation mesh is built from, each walkable or an obstacle.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace gw {

enum class NavMeshSourceKind {
    /// Floors and ramps: every face flat enough to stand on is walkable.
    Walkable = 0,
    /// Solid that is cut out of the mesh, whatever its shape or height.
    Obstacle = 1,
};

struct NavMeshGeometry {
    std::vector<Vector3> vertices;
    /// Three vertex indices per triangle.
    std::vector<int> indices;
    /// One per triangle.
    std::vector<NavMeshSourceKind> kinds;

    /// Adds triangles given in local space, placed by `toWorld`. Triangles with an index out
    /// of range or a non-finite vertex are skipped.
    void AddTriangles(const std::vector<Vector3>& localVertices, const std::vector<int>& localIndices,
                      NavMeshSourceKind kind, const Matrix4& toWorld = Matrix4(1.f));
    /// Adds a box of `size` around `center` (local space). A box with no height is only its
    /// top face.
    void AddBox(const Vector3& center, const Vector3& size, NavMeshSourceKind kind,
                const Matrix4& toWorld = Matrix4(1.f));
    void Clear();

    std::size_t triangleCount() const { return kinds.size(); }
    bool HasWalkable() const;
};

}  // namespace gw
