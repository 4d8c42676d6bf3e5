// Geometry: primitives are closed and face outwards, the builder keeps that through any
// placement, blend shapes widen what they should.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Mesh.h"

namespace gw {
namespace {

// Every triangle's face normal (by winding) agrees with the direction from the mesh's
// centre, and no triangle is degenerate. Holds for the convex primitives.
void ExpectOutwardFaces(const Mesh& m, const Vector3& centre, const char* what) {
    const auto& v = m.vertices();
    const auto& idx = m.indices();
    int inward = 0;
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        Vector3 a = v[idx[t]], b = v[idx[t + 1]], c = v[idx[t + 2]];
        Vector3 face = glm::cross(b - a, c - a);
        Vector3 out = (a + b + c) / 3.f - centre;
        if (glm::dot(face, out) <= 0.f) ++inward;
    }
    EXPECT_EQ(inward, 0) << what;
}

// Each edge is used exactly twice, once in each direction: the surface is closed and its
// faces are wound consistently. Vertices are welded by position first (seams duplicate them).
void ExpectClosed(const Mesh& m, const char* what) {
    auto key = [](const Vector3& p) {
        return std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4),
                               std::lround(p.z * 1e4));
    };
    std::map<decltype(key(Vector3())), int> weld;
    std::vector<int> id;
    for (auto& p : m.vertices()) id.push_back(weld.emplace(key(p), int(weld.size())).first->second);
    std::map<std::pair<int, int>, int> edges;
    const auto& idx = m.indices();
    for (std::size_t t = 0; t < idx.size(); t += 3)
        for (int k = 0; k < 3; ++k) {
            int a = id[idx[t + k]], b = id[idx[t + (k + 1) % 3]];
            if (a != b) ++edges[{a, b}];
        }
    int open = 0;
    for (auto& [e, n] : edges) {
        auto back = edges.find({e.second, e.first});
        if (n != 1 || back == edges.end() || back->second != 1) ++open;
    }
    EXPECT_EQ(open, 0) << what;
}

struct PrimitiveCase {
    const char* name;
    std::shared_ptr<Mesh> (*make)();
    Vector3 size;  // expected bounds size
    bool closed;
};

TEST(MeshPrimitives, AreClosedFaceOutwardsAndHaveTheirSize) {
    const PrimitiveCase cases[] = {
        {"box",
         [] {
             return Mesh::Box({2, 1, 0.5f});
         },
         {2, 1, 0.5f},
         true},
        {"sphere", [] { return Mesh::Sphere(0.5f, 16, 12); }, {1, 1, 1}, true},
        {"capsule", [] { return Mesh::Capsule(0.3f, 2.f, 12); }, {0.6f, 2, 0.6f}, true},
        {"cylinder", [] { return Mesh::Cylinder(0.5f, 2.f, 12); }, {1, 2, 1}, true},
        {"cone", [] { return Mesh::Cone(0.5f, 1.f, 12); }, {1, 1, 1}, true},
        {"plane", [] { return Mesh::Plane(4, 6, 3); }, {4, 0, 6}, false},
    };
    for (const auto& c : cases) {
        auto m = c.make();
        ASSERT_GT(m->triangleCount(), 0) << c.name;
        EXPECT_EQ(m->normals().size(), m->vertices().size()) << c.name;
        EXPECT_EQ(m->uv().size(), m->vertices().size()) << c.name;
        Vector3 size = m->bounds().size();
        EXPECT_NEAR(size.x, c.size.x, 0.02f) << c.name;
        EXPECT_NEAR(size.y, c.size.y, 0.02f) << c.name;
        EXPECT_NEAR(size.z, c.size.z, 0.02f) << c.name;
        if (c.closed) {
            ExpectOutwardFaces(*m, m->bounds().center, c.name);
            ExpectClosed(*m, c.name);
        }
    }
    // The plane faces up, the quad faces -Z (towards a camera looking along +Z).
    auto plane = Mesh::Plane();
    const auto& pv = plane->vertices();
    const auto& pi = plane->indices();
    EXPECT_GT(glm::cross(pv[pi[1]] - pv[pi[0]], pv[pi[2]] - pv[pi[0]]).y, 0.f);
    auto quad = Mesh::Quad();
    const auto& qv = quad->vertices();
    const auto& qi = quad->indices();
    EXPECT_LT(glm::cross(qv[qi[1]] - qv[qi[0]], qv[qi[2]] - qv[qi[0]]).z, 0.f);
}

TEST(MeshPrimitives, ByNameForSceneFiles) {
    for (const char* n : {"Box", "cube", "Plane", "Quad", "Cylinder", "Capsule", "Sphere", "Cone"})
        EXPECT_NE(Mesh::Primitive(n), nullptr) << n;
    EXPECT_EQ(Mesh::Primitive("Teapot"), nullptr);
}

TEST(Mesh, RejectsIndicesOutsideItsVertices) {
    Mesh m;
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_TRUE(m.SetIndices({0, 1, 2}));
    EXPECT_FALSE(m.SetIndices({0, 1, 3}));
    EXPECT_FALSE(m.SetIndices({0, 1}));
    EXPECT_EQ(m.indices().size(), 3u);
    // Shrinking the vertices drops indices that would point past them.
    m.SetVertices({{0, 0, 0}, {1, 0, 0}});
    EXPECT_TRUE(m.indices().empty());
}

TEST(Mesh, RaycastFindsTheNearestFace) {
    auto box = Mesh::Box(Vector3(2));
    float d = 0;
    ASSERT_TRUE(box->Raycast(Ray({0, 0, -5}, {0, 0, 1}), d));
    EXPECT_NEAR(d, 4.f, 1e-4f);
    EXPECT_FALSE(box->Raycast(Ray({0, 3, -5}, {0, 0, 1}), d));
}

TEST(MeshBuilder, PlacesTintsAndKeepsFacesOutwardUnderMirroring) {
    MeshBuilder b;
    b.AddBox({0, 0.5f, 0}, {1, 1, 1}, Color::Red());
    // A mirrored piece (negative scale) must still face outwards.
    Matrix4 mirrored = glm::translate(Matrix4(1.f), Vector3(3, 0.5f, 0)) *
                       glm::scale(Matrix4(1.f), Vector3(-1, 1, 1));
    b.Add(*Mesh::Box(), mirrored, Color::Green());
    auto m = b.Build("Two boxes");
    EXPECT_EQ(m->vertexCount(), 48);
    EXPECT_EQ(m->triangleCount(), 24);
    EXPECT_NEAR(m->bounds().min().x, -0.5f, 1e-5f);
    EXPECT_NEAR(m->bounds().max().x, 3.5f, 1e-5f);
    EXPECT_EQ(m->colors().front(), Color::Red());
    EXPECT_EQ(m->colors().back(), Color::Green());
    // Each box faces away from its own centre.
    const auto& v = m->vertices();
    const auto& idx = m->indices();
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        Vector3 a = v[idx[t]], bb = v[idx[t + 1]], c = v[idx[t + 2]];
        Vector3 centre = (a.x < 1.5f) ? Vector3(0, 0.5f, 0) : Vector3(3, 0.5f, 0);
        EXPECT_GT(glm::dot(glm::cross(bb - a, c - a), (a + bb + c) / 3.f - centre), 0.f)
            << "triangle " << t / 3;
    }
    EXPECT_TRUE(b.empty());
}

TEST(MeshBuilder, SubMeshesSplitAModelForItsMaterials) {
    MeshBuilder b;
    b.AddSphere({0, 1.6f, 0}, 0.2f);  // skin: sub-mesh 0
    EXPECT_EQ(b.BeginSubMesh(), 1);
    b.AddSphere({0.08f, 1.65f, -0.17f}, 0.03f);  // eyes: sub-mesh 1
    b.AddSphere({-0.08f, 1.65f, -0.17f}, 0.03f);
    auto head = b.Build("Head");
    ASSERT_EQ(head->subMeshCount(), 2);
    SubMesh skin = head->GetSubMesh(0), eyes = head->GetSubMesh(1);
    EXPECT_EQ(skin.firstIndex, 0);
    EXPECT_EQ(eyes.firstIndex, skin.indexCount);
    EXPECT_EQ(eyes.firstIndex + eyes.indexCount, int(head->indices().size()));
    EXPECT_EQ(eyes.indexCount, 2 * skin.indexCount) << "two spheres of the same make";
    EXPECT_EQ(head->GetSubMesh(5), eyes) << "past the end: the last one";

    // Ranges off the index list or off whole triangles are refused.
    EXPECT_FALSE(head->SetSubMeshes({{0, 4}}));
    EXPECT_FALSE(head->SetSubMeshes({{0, int(head->indices().size()) + 3}}));
    EXPECT_EQ(head->subMeshCount(), 2);
    // New indices mean one sub-mesh again.
    auto copy = head->Clone();
    EXPECT_EQ(copy->subMeshCount(), 2);
    copy->SetIndices({0, 1, 2});
    EXPECT_EQ(copy->subMeshCount(), 1);
    EXPECT_EQ(copy->GetSubMesh(0).indexCount, 3);
}

TEST(MeshBuilder, WidthBlendShapeWidensWithTheWeight) {
    MeshBuilder b;
    b.AddBox({0, 1, 0}, {1, 2, 1});  // body, y 0..2
    b.AddWidthBlendShape("Fat", 0.5f, Vector3(0), 0.f, 2.f);
    b.AddSphere({0, 2.4f, 0}, 0.3f);  // head added later: not part of the shape
    auto m = b.Build();
    ASSERT_EQ(m->blendShapeCount(), 1);
    EXPECT_EQ(m->GetBlendShapeIndex("Fat"), 0);

    struct Case {
        float weight;
        float bodyWidth;
    } cases[] = {{0, 1.f}, {50, 1.25f}, {100, 1.5f}};
    for (const auto& c : cases) {
        auto blended = m->Blended({c.weight});
        float minX = 1e9f, maxX = -1e9f, headMin = 1e9f;
        for (int i = 0; i < blended->vertexCount(); ++i) {
            const Vector3& p = blended->vertices()[i];
            if (p.y <= 2.0001f && i < 24) {
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
            }
            if (i >= 24) headMin = std::min(headMin, p.x);
        }
        EXPECT_NEAR(maxX - minX, c.bodyWidth, 1e-4f) << "weight " << c.weight;
        EXPECT_NEAR(headMin, -0.3f, 1e-3f) << "the head keeps its size at weight " << c.weight;
    }
    // A shape whose size does not match the vertices is refused.
    BlendShape wrong{"Wrong", std::vector<Vector3>(3, Vector3(1)), {}};
    EXPECT_FALSE(m->AddBlendShape(wrong));
}

}  // namespace
}  // namespace gw
