/*
 * Collects triangles from many sources into one world-space mesh. AddBox only works out local
 * corners and passes them to AddTriangles, so the transform, the index checks and the winding are
 * handled in one place. Each accepted triangle adds three indices and one kind, which keeps
 * triangle t at indices 3t to 3t + 2 and its kind at t.
 */
#include "engine/nav/NavMeshGeometry.h"

#include <algorithm>
#include <cmath>

namespace gw {

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void NavMeshGeometry::AddTriangles(const std::vector<Vector3>& localVertices,
                                   const std::vector<int>& localIndices, NavMeshSourceKind kind,
                                   const Matrix4& toWorld) {
    // Local indices are shifted past the vertices already stored: with 8 present, local index 2
    // becomes 10.
    const int base = static_cast<int>(vertices.size());
    const int count = static_cast<int>(localVertices.size());
    // A mirroring transform turns faces inside out; keep their up side up.
    const bool mirrored = glm::determinant(glm::mat3(toWorld)) < 0.f;
    vertices.reserve(vertices.size() + localVertices.size());
    // Vertices of triangles skipped below stay in the list, which keeps base + index right for the
    // others.
    for (const Vector3& v : localVertices) vertices.push_back(Vector3(toWorld * Vector4(v, 1.f)));
    // One or two leftover indices at the end are ignored.
    for (std::size_t t = 0; t + 2 < localIndices.size(); t += 3) {
        const int a = localIndices[t], b = localIndices[t + 1], c = localIndices[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        if (!Finite(vertices[base + a]) || !Finite(vertices[base + b]) || !Finite(vertices[base + c]))
            continue;
        indices.push_back(base + a);
        // Swapping the last two corners reverses the winding, so 0, 1, 2 is stored as 0, 2, 1.
        indices.push_back(base + (mirrored ? c : b));
        indices.push_back(base + (mirrored ? b : c));
        kinds.push_back(kind);
    }
}

void NavMeshGeometry::AddBox(const Vector3& center, const Vector3& size, NavMeshSourceKind kind,
                             const Matrix4& toWorld) {
    // A negative size gives the same box as a positive one; otherwise lo and hi would trade places
    // and turn faces inside out.
    const Vector3 h = glm::abs(size) * 0.5f;
    const Vector3 lo = center - h, hi = center + h;
    // Counter-clockwise seen from outside, so the top's normal points up (+Y) for Recast.
    if (h.y <= 1e-6f) {
        // A box without height becomes a single upward quad, as its top and bottom would coincide.
        const std::vector<Vector3> quad = {
            {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}};
        AddTriangles(quad, {0, 1, 2, 0, 2, 3}, kind, toWorld);
        return;
    }
    const std::vector<Vector3> corners = {
        {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z},
        {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z},
    };
    static const std::vector<int> kFaces = {
        4, 7, 6, 4, 6, 5,  // top
        0, 1, 2, 0, 2, 3,  // bottom
        0, 4, 5, 0, 5, 1,  // -z
        2, 6, 7, 2, 7, 3,  // +z
        3, 7, 4, 3, 4, 0,  // -x
        1, 5, 6, 1, 6, 2,  // +x
    };
    AddTriangles(corners, kFaces, kind, toWorld);
}

void NavMeshGeometry::Clear() {
    vertices.clear();
    indices.clear();
    kinds.clear();
}

bool NavMeshGeometry::HasWalkable() const {
    return std::find(kinds.begin(), kinds.end(), NavMeshSourceKind::Walkable) != kinds.end();
}

}  // namespace gw
