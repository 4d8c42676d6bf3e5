// Building the mesh from scene geometry, and the queries on it.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "NavTestSupport.h"

using namespace gw;
using namespace gw::navtest;

namespace {

struct NavMeshBuildTest : ::testing::Test {
    Engine engine;
    NavMesh& nav = engine.Service<NavMesh>();
};

bool Walkable(NavMesh& nav, const Vector3& p, float within = 0.3f) {
    NavMeshHit hit;
    return nav.SamplePosition(p, within, hit);
}

TEST_F(NavMeshBuildTest, FloorWithObstacleIsCutAroundIt) {
    AddFloor();
    AddObstacle(0, 0, 4, 4);
    ASSERT_TRUE(nav.Build());
    EXPECT_TRUE(nav.isBuilt());
    EXPECT_GT(nav.polygonCount(), 0);
    EXPECT_EQ(nav.lastBuildSource(), NavMesh::BuildSource::Built);

    EXPECT_TRUE(Walkable(nav, {-10, 0, 5}));
    EXPECT_TRUE(Walkable(nav, {15, 0, -15}));
    // Inside the obstacle and within the agent radius (0.5) of its sides: no floor, and no
    // walkable top either.
    EXPECT_FALSE(Walkable(nav, {0, 0, 0}));
    EXPECT_FALSE(Walkable(nav, {2.3f, 0, 0}, 0.1f));
    EXPECT_FALSE(Walkable(nav, {0, 2, 0}));
    EXPECT_TRUE(Walkable(nav, {2.8f, 0, 0}));

    NavMeshPath path;
    ASSERT_TRUE(nav.CalculatePath({-10, 0, 0}, {10, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);  // it has to turn around the box
    EXPECT_GT(path.Length(), 20.5f);
    EXPECT_NEAR(path.corners.front().x, -10, 0.01f);
    EXPECT_NEAR(path.corners.back().x, 10, 0.01f);
    for (const Vector3& c : path.corners)
        EXPECT_FALSE(std::fabs(c.x) < 2.f && std::fabs(c.z) < 2.f) << c.x << "," << c.z;

    // A straight walk into the box stops at its cut-out edge.
    NavMeshHit hit;
    EXPECT_TRUE(nav.Raycast({-10, 0, 0}, {10, 0, 0}, hit));
    EXPECT_NEAR(hit.position.x, -2.5f, 0.25f);
    EXPECT_FALSE(nav.Raycast({-10, 0, 5}, {10, 0, 5}, hit));
    EXPECT_NEAR(hit.position.x, 10, 0.01f);
}

// An obstacle lower than the agent's climb, or made before the floor it stands on, is still
// cut out: its top must not take the floor's walkable flag.
struct ObstacleCase {
    float height;
    bool obstacleFirst;
};
class ObstacleCarving : public ::testing::TestWithParam<ObstacleCase> {};

TEST_P(ObstacleCarving, ObstacleNeverWalkable) {
    Engine engine;
    NavMesh& nav = engine.Service<NavMesh>();
    if (GetParam().obstacleFirst) AddObstacle(0, 0, 4, 4, GetParam().height);
    AddFloor();
    if (!GetParam().obstacleFirst) AddObstacle(0, 0, 4, 4, GetParam().height);
    ASSERT_TRUE(nav.Build());
    NavMeshHit hit;
    EXPECT_FALSE(nav.SamplePosition({0, GetParam().height, 0}, 0.5f, hit)) << hit.position.y;
    EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, 0.5f, hit));
    NavMeshPath path;
    ASSERT_TRUE(nav.CalculatePath({-10, 0, 0}, {10, 0, 0}, path));
    EXPECT_GT(path.Length(), 20.5f);
}

INSTANTIATE_TEST_SUITE_P(Heights, ObstacleCarving,
                         ::testing::Values(ObstacleCase{2.f, false}, ObstacleCase{2.f, true},
                                           ObstacleCase{0.2f, false}, ObstacleCase{0.2f, true}));

// Every way of giving a walkable shape yields a floor at its top.
TEST_F(NavMeshBuildTest, SourceShapes) {
    // A solid box, a flat box, explicit triangles and a mirrored (negative scale) box, side by side.
    AddBox("Solid", {-15, -0.5f, 0}, {6, 1, 6}, NavMeshSourceKind::Walkable);
    AddBox("Flat", {-5, 0, 0}, {6, 0, 6}, NavMeshSourceKind::Walkable);
    GameObject* tri = CreateObject("Triangles");
    tri->transform()->SetPosition({5, 0, 0});
    auto* source = tri->AddComponent<NavMeshSource>();
    source->SetTriangles({{-3, 0, -3}, {-3, 0, 3}, {3, 0, 3}, {3, 0, -3}}, {0, 1, 2, 0, 2, 3});
    NavMeshSource* mirrored = AddBox("Mirrored", {15, -0.5f, 0}, {6, 1, 6}, NavMeshSourceKind::Walkable);
    mirrored->transform()->SetLocalScale({-1, 1, 1});
    ASSERT_TRUE(nav.Build());
    for (float x : {-15.f, -5.f, 5.f, 15.f}) {
        NavMeshHit hit;
        ASSERT_TRUE(nav.SamplePosition({x, 0.5f, 0}, 1.f, hit)) << x;
        EXPECT_NEAR(hit.position.y, 0, 0.02f) << x;  // on the surface, not a voxel above it
    }
    // The four are separate islands.
    NavMeshPath path;
    ASSERT_TRUE(nav.CalculatePath({-15, 0, 0}, {15, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
}

// A 2 m platform with a ramp up to it: walkable up to the slope limit (45 degrees), not beyond.
TEST(NavMeshRamps, ReachablePlatformUpToTheSlopeLimit) {
    struct Case {
        float degrees;
        bool reachable;
    };
    for (const Case c : {Case{20, true}, Case{35, true}, Case{60, false}}) {
        Engine engine;
        NavMesh& nav = engine.Service<NavMesh>();
        AddFloor();
        AddBox("Platform", {13, 1, 0}, {6, 2, 6}, NavMeshSourceKind::Walkable);
        const float a = c.degrees * math::kDeg2Rad;
        const float run = 2.f / std::tan(a), length = 2.f / std::sin(a);
        // A board whose top runs from the floor to the platform's edge at x = 10.
        NavMeshSource* ramp = AddBox("Ramp", {10 - run / 2, 1 - 0.1f * std::cos(a), 0}, {length, 0.2f, 3},
                                     NavMeshSourceKind::Walkable);
        ramp->transform()->SetEulerAngles({0, 0, c.degrees});
        ASSERT_TRUE(nav.Build()) << c.degrees;
        NavMeshHit top;
        ASSERT_TRUE(nav.SamplePosition({13, 2, 0}, 0.3f, top)) << c.degrees;
        EXPECT_NEAR(top.position.y, 2, 0.06f);
        NavMeshPath path;
        ASSERT_TRUE(nav.CalculatePath({-5, 0, 0}, {13, 2, 0}, path)) << c.degrees;
        EXPECT_EQ(path.status == NavMeshPathStatus::Complete, c.reachable) << c.degrees;
    }
}

TEST_F(NavMeshBuildTest, SettingsChangeTheClearance) {
    AddFloor();
    AddObstacle(0, 0, 4, 4);
    NavMeshBuildSettings wide;
    wide.agentRadius = 1.5f;
    ASSERT_TRUE(nav.Build(wide));
    // The edge lies a little outside box + radius (whole cells, then simplified).
    EXPECT_FALSE(Walkable(nav, {3.2f, 0, 0}, 0.1f));
    EXPECT_TRUE(Walkable(nav, {3.9f, 0, 0}, 0.1f));
    EXPECT_FLOAT_EQ(nav.settings().agentRadius, 1.5f);
}

TEST_F(NavMeshBuildTest, LowCeilingBlocksTheFloorBelow) {
    AddFloor();
    // A slab 1 m above the floor: too low for a 2 m agent to pass under.
    AddBox("Slab", {0, 1.1f, 0}, {6, 0.2f, 6}, NavMeshSourceKind::Obstacle);
    ASSERT_TRUE(nav.Build());
    EXPECT_FALSE(Walkable(nav, {0, 0, 0}));
    EXPECT_TRUE(Walkable(nav, {6, 0, 0}));
}

TEST_F(NavMeshBuildTest, InactiveAndDisabledSourcesAreLeftOut) {
    AddFloor();
    NavMeshSource* off = AddObstacle(0, 0, 4, 4);
    off->SetEnabled(false);
    NavMeshSource* hidden = AddObstacle(10, 0, 4, 4);
    hidden->gameObject()->SetActive(false);
    ASSERT_TRUE(nav.Build());
    EXPECT_TRUE(Walkable(nav, {0, 0, 0}));
    EXPECT_TRUE(Walkable(nav, {10, 0, 0}));
}

TEST_F(NavMeshBuildTest, BadInputFailsCleanly) {
    // Nothing walkable at all.
    EXPECT_FALSE(nav.Build());
    EXPECT_FALSE(nav.isBuilt());
    AddObstacle(0, 0, 4, 4);
    EXPECT_FALSE(nav.Build());

    // Broken triangles are skipped; the good one still builds.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<Vector3> verts = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {nan, 0, 0}};
    EXPECT_TRUE(nav.BuildFromTriangles(verts, {0, 1, 2, 0, 1, 3, 0, 1, 9, -1, 0, 1}));
    EXPECT_TRUE(Walkable(nav, {-3, 0, 2}));

    // An area far too large for the cell size is refused instead of eating all memory.
    NavMeshBuildSettings fine;
    fine.cellSize = 0.05f;
    EXPECT_FALSE(nav.BuildFromTriangles({{-5000, 0, -5000}, {-5000, 0, 5000}, {5000, 0, 5000}},
                                        {0, 1, 2}, fine));
    EXPECT_FALSE(nav.isBuilt());

    // Nonsense settings are brought into range rather than crashing Recast.
    NavMeshBuildSettings odd;
    odd.cellSize = -1;
    odd.agentHeight = nan;
    odd.agentMaxSlope = 500;
    EXPECT_TRUE(nav.BuildFromTriangles({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 2, 3}, odd));
}

TEST_F(NavMeshBuildTest, QueriesWithoutMeshFail) {
    NavMeshHit hit;
    NavMeshPath path;
    EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, 10, hit));
    EXPECT_FALSE(hit.hit);
    EXPECT_FALSE(nav.CalculatePath({0, 0, 0}, {1, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
    EXPECT_FALSE(nav.Raycast({0, 0, 0}, {1, 0, 0}, hit));
}

TEST_F(NavMeshBuildTest, SamplePositionHonoursMaxDistance) {
    AddFloor();
    ASSERT_TRUE(nav.Build());
    NavMeshHit hit;
    EXPECT_FALSE(nav.SamplePosition({0, 3, 0}, 2.f, hit));
    ASSERT_TRUE(nav.SamplePosition({0, 3, 0}, 3.5f, hit));
    EXPECT_NEAR(hit.position.y, 0, 0.02f);
    EXPECT_NEAR(hit.distance, 3, 0.02f);
    // Off the edge of the floor (it ends at 20; the mesh keeps the agent radius, 0.5, and a
    // little more from it).
    ASSERT_TRUE(nav.SamplePosition({21, 0, 0}, 2.f, hit));
    EXPECT_NEAR(hit.position.x, 19.3f, 0.3f);
}

// Sources and agents come from scene files like any component; the mesh built from a scene
// goes away with it.
TEST_F(NavMeshBuildTest, SceneFileSourcesAndUnload) {
    const auto dir = FreshDir("nav");
    const auto write = [&](const char* name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    };
    const std::string level = write("Level.json", R"({"objects":[
        {"name":"Floor","position":[0,-0.5,0],"components":[
            {"type":"NavMeshSource","kind":0,"size":{"x":40,"y":1,"z":40}}]},
        {"name":"Crate","position":[0,1,0],"components":[
            {"type":"NavMeshSource","kind":1,"size":{"x":4,"y":2,"z":4}}]},
        {"name":"Walker","position":[-10,0,0],"components":[
            {"type":"NavMeshAgent","speed":5,"stoppingDistance":0.25,"obstacleAvoidance":false}]}
        ]})");
    const std::string empty = write("Empty.json", R"({"objects":[]})");

    SceneManager::LoadScene(level);
    engine.Step(kFrame);
    ASSERT_TRUE(engine.failure().empty()) << engine.failure();
    ASSERT_TRUE(nav.Build());
    EXPECT_FALSE(Walkable(nav, {0, 0, 0}));
    auto* agent = SceneManager::Find("Walker")->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_FLOAT_EQ(agent->speed, 5);
    EXPECT_FALSE(agent->obstacleAvoidance);
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
    EXPECT_GT(StepUntil(engine, [&] { return agent->hasArrived(); }, 600), 0);

    SceneManager::LoadScene(empty);
    engine.Step(kFrame);
    EXPECT_FALSE(nav.isBuilt());
    EXPECT_EQ(nav.agentCount(), 0);
}

}  // namespace
