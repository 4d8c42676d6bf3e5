/*
 * Feeds one component's shape into the navigation geometry, in world space: the triangles given to
 * SetTriangles when there are some, otherwise the box described by center and size.
 */
#include "engine/nav/NavMeshSource.h"

namespace gw {

GW_REGISTER_COMPONENT(NavMeshSource);

void NavMeshSource::SetTriangles(std::vector<Vector3> vertices, std::vector<int> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
}

void NavMeshSource::ClearTriangles() {
    vertices_.clear();
    indices_.clear();
}

void NavMeshSource::AppendTo(NavMeshGeometry& geometry) const {
    const Matrix4 toWorld = transform()->localToWorldMatrix();
    if (hasTriangles())
        geometry.AddTriangles(vertices_, indices_, kind, toWorld);
    else
        geometry.AddBox(center, size, kind, toWorld);
}

// The triangles are not passed to the visitor; only the fields below are.
void NavMeshSource::Visit(FieldVisitor& v) {
    GW_FIELD(v, kind);
    GW_FIELD(v, center);
    GW_FIELD(v, size);
}

}  // namespace gw
