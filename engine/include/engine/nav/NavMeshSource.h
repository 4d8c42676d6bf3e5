#pragma once
// Marks a scene object's shape as input to the navigation mesh build: a walkable floor or
// ramp, or an obstacle cut out of the mesh. The shape is a box (`center`, `size` in local
// space, scaled and placed by the transform) unless explicit triangles are given.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshGeometry.h"

namespace gw {

class NavMeshSource final : public Component {
    GW_COMPONENT(NavMeshSource)
public:
    NavMeshSourceKind kind = NavMeshSourceKind::Walkable;
    Vector3 center{0};
    Vector3 size{1};

    /// Uses these local-space triangles (3 indices each) instead of the box.
    void SetTriangles(std::vector<Vector3> vertices, std::vector<int> indices);
    /// Back to the box.
    void ClearTriangles();
    bool hasTriangles() const { return !indices_.empty(); }

    /// Appends this source's world-space triangles.
    void AppendTo(NavMeshGeometry& geometry) const;

    void Visit(FieldVisitor& v) override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
};

}  // namespace gw
