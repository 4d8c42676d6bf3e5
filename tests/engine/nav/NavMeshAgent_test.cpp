// Agents walking on the mesh: paths, arrival, snapping, enable/disable, Warp, crowds.
#include <gtest/gtest.h>

#include <vector>

#include "NavTestSupport.h"
#include "engine/core/Time.h"

using namespace gw;
using namespace gw::navtest;

namespace {

// 40 x 40 m floor, a 4 x 4 m box in the middle.
struct AgentTest : ::testing::Test {
    Engine engine;
    NavMesh& nav = engine.Service<NavMesh>();

    void SetUp() override {
        AddFloor();
        AddObstacle(0, 0, 4, 4);
        ASSERT_TRUE(nav.Build());
    }

    int Run(NavMeshAgent* agent, int maxFrames, const std::function<void()>& eachFrame = {}) {
        return StepUntil(engine, [&] { return agent->hasArrived(); }, maxFrames, eachFrame);
    }
    void Settle(int frames = 30) {
        for (int i = 0; i < frames; ++i) engine.Step(kFrame);
    }
};

bool InsideBox(const Vector3& p, float half) { return std::fabs(p.x) < half && std::fabs(p.z) < half; }

TEST_F(AgentTest, WalksAroundTheObstacleAndStopsWithinStoppingDistance) {
    NavMeshAgent* agent = AddAgent({-10, 0, 0}, 0.75f);
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Complete);
    EXPECT_GT(agent->remainingDistance(), 20.f);  // known at once, and longer than straight

    float closestToBox = 1e9f;
    float fastest = 0;
    bool facedItsWay = false;
    const int frames = Run(agent, 1200, [&] {
        const Vector3 p = agent->transform()->position();
        ASSERT_TRUE(Finite(p));
        closestToBox = std::min(closestToBox, std::max(std::fabs(p.x), std::fabs(p.z)));
        fastest = std::max(fastest, glm::length(agent->velocity()));
        const Vector3 v = agent->velocity();
        if (glm::length(v) > 3.f && glm::dot(agent->transform()->forward(), glm::normalize(v)) > 0.95f)
            facedItsWay = true;
    });
    ASSERT_GT(frames, 0) << "never arrived";
    // Never through the box: its half size (2) plus most of the agent radius (0.5).
    EXPECT_GT(closestToBox, 2.3f);
    EXPECT_LE(fastest, agent->speed + 0.01f);
    EXPECT_GT(fastest, agent->speed * 0.9f);
    EXPECT_TRUE(facedItsWay);

    Settle();
    const Vector3 p = agent->transform()->position();
    EXPECT_LT(glm::length(agent->velocity()), 0.05f);
    EXPECT_LE(agent->remainingDistance(), agent->stoppingDistance);
    EXPECT_LE(Flat(p, {10, 0, 0}), agent->stoppingDistance + 0.01f);
    EXPECT_GT(Flat(p, {10, 0, 0}), 0.2f) << "stops at the stopping distance, not at the point";
    EXPECT_NEAR(p.y, 0, 0.02f) << "stands on the floor";
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->transform()->position(), agent->nextPosition());
}

TEST_F(AgentTest, TurnsAtItsAngularSpeed) {
    NavMeshAgent* agent = AddAgent({-10, 0, -10}, 0.5f);
    agent->angularSpeed = 90;  // degrees per second
    agent->acceleration = 100;
    // Facing +Z, sent along +X: a quarter turn takes about a second.
    ASSERT_TRUE(agent->SetDestination({10, 0, -10}));
    for (int i = 0; i < 30; ++i) engine.Step(kFrame);
    const float yawHalf = agent->transform()->eulerAngles().y;
    EXPECT_NEAR(yawHalf, 45.f, 6.f);
    for (int i = 0; i < 40; ++i) engine.Step(kFrame);
    EXPECT_NEAR(agent->transform()->eulerAngles().y, 90.f, 1.f);

    agent->updateRotation = false;
    ASSERT_TRUE(agent->SetDestination({-10, 0, -10}));
    for (int i = 0; i < 60; ++i) engine.Step(kFrame);
    EXPECT_NEAR(agent->transform()->eulerAngles().y, 90.f, 0.01f);
}

// Destinations that are not on the mesh snap to the nearest polygon.
TEST_F(AgentTest, DestinationOffTheMeshSnaps) {
    struct Case {
        Vector3 asked;
        Vector3 expected;  // roughly
    };
    const std::vector<Case> cases = {
        {{0, 0, 0.5f}, {0, 0, 2.5f}},     // inside the box: to its cut-out edge
        {{10, 3, 10}, {10, 0, 10}},      // in the air above the floor
        {{23, 0, 5}, {19.3f, 0, 5}},     // past the floor's edge
    };
    for (const Case& c : cases) {
        NavMeshAgent* agent = AddAgent({-10, 0, 10}, 0.2f);
        ASSERT_TRUE(agent->SetDestination(c.asked)) << c.asked.x;
        const Vector3 d = agent->destination();
        EXPECT_LT(Flat(d, c.expected), 0.35f) << c.asked.x << " -> " << d.x << "," << d.z;
        EXPECT_NEAR(d.y, 0, 0.2f);
        EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Complete);
        ASSERT_GT(Run(agent, 1200), 0) << c.asked.x;
        EXPECT_LE(Flat(agent->transform()->position(), d), 0.25f);
        Destroy(agent->gameObject());
        engine.Step(kFrame);
    }
    // Nowhere near the mesh: refused, and the agent carries on with what it had.
    NavMeshAgent* agent = AddAgent({-10, 0, 10}, 0.2f);
    ASSERT_TRUE(agent->SetDestination({-10, 0, -10}));
    EXPECT_FALSE(agent->SetDestination({200, 0, 0}));
    EXPECT_LT(Flat(agent->destination(), {-10, 0, -10}), 0.01f);
    EXPECT_GT(Run(agent, 600), 0);
}

TEST(AgentIsland, UnreachableDestinationEndsAtTheClosestPoint) {
    Engine engine;
    NavMesh& nav = engine.Service<NavMesh>();
    AddFloor();
    // An island 4 m beyond the floor's east edge (x = 20), no way across.
    AddBox("Island", {30, -0.5f, 0}, {8, 1, 8}, NavMeshSourceKind::Walkable);
    ASSERT_TRUE(nav.Build());
    NavMeshAgent* agent = AddAgent({-10, 0, 3}, 0.3f);
    ASSERT_TRUE(agent->SetDestination({30, 0, 0}));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Partial);
    EXPECT_LT(Flat(agent->destination(), {19.5f, 0, 0}), 0.5f);
    const int frames = StepUntil(engine, [&] { return agent->hasArrived(); }, 1200);
    ASSERT_GT(frames, 0) << "walked forever towards an unreachable point";
    for (int i = 0; i < 30; ++i) engine.Step(kFrame);
    EXPECT_LT(glm::length(agent->velocity()), 0.05f);
    EXPECT_LT(Flat(agent->transform()->position(), {19.5f, 0, 0}), 0.5f);
    EXPECT_LE(Flat(agent->transform()->position(), agent->destination()), agent->stoppingDistance + 0.01f);

    // An agent on the island cannot leave it either.
    NavMeshAgent* castaway = AddAgent({31, 0, 0}, 0.3f);
    engine.Step(kFrame);
    ASSERT_TRUE(castaway->isOnNavMesh());
    ASSERT_TRUE(castaway->SetDestination({0, 0, 0}));
    EXPECT_EQ(castaway->pathStatus(), NavMeshPathStatus::Partial);
    ASSERT_GT(StepUntil(engine, [&] { return castaway->hasArrived(); }, 600), 0);
    // The island's west edge (26, plus the agent's clearance), less the stopping distance.
    EXPECT_NEAR(castaway->transform()->position().x, 26.9f, 0.35f);
}

TEST_F(AgentTest, DisablingLeavesTheTransformAlone) {
    NavMeshAgent* agent = AddAgent({-10, 0, -10}, 0.5f);
    ASSERT_TRUE(agent->SetDestination({10, 0, -10}));
    for (int i = 0; i < 60; ++i) engine.Step(kFrame);
    ASSERT_GT(glm::length(agent->velocity()), 1.f);
    EXPECT_EQ(nav.crowdAgentCount(), 1);

    agent->SetEnabled(false);
    const Vector3 held = agent->transform()->position();
    const Quaternion heldRotation = agent->transform()->rotation();
    EXPECT_EQ(nav.crowdAgentCount(), 0);
    EXPECT_EQ(agent->velocity(), Vector3(0));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(agent->SetDestination({10, 0, 10}));
    for (int i = 0; i < 60; ++i) engine.Step(kFrame);
    EXPECT_EQ(agent->transform()->position(), held);
    EXPECT_EQ(agent->transform()->rotation(), heldRotation);

    // Something else moves the object while the agent is off (a ragdoll, a script)...
    agent->transform()->SetPosition({5, 0, 8});
    for (int i = 0; i < 10; ++i) engine.Step(kFrame);
    EXPECT_EQ(agent->transform()->position(), Vector3(5, 0, 8));

    // ...and enabling it picks it up right there, standing, with no old path.
    agent->SetEnabled(true);
    EXPECT_EQ(nav.crowdAgentCount(), 1);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    EXPECT_LT(Flat(agent->nextPosition(), {5, 0, 8}), 0.01f);
    for (int i = 0; i < 30; ++i) engine.Step(kFrame);
    EXPECT_LT(Flat(agent->transform()->position(), {5, 0, 8}), 0.05f);
    ASSERT_TRUE(agent->SetDestination({5, 0, -8}));
    EXPECT_GT(Run(agent, 600), 0);

    // Deactivating the object is the same as disabling the agent.
    agent->gameObject()->SetActive(false);
    EXPECT_EQ(nav.crowdAgentCount(), 0);
    agent->gameObject()->SetActive(true);
    EXPECT_EQ(nav.crowdAgentCount(), 1);
}

TEST_F(AgentTest, WarpMovesOntoTheMeshAndDropsThePath) {
    NavMeshAgent* agent = AddAgent({-10, 0, -10}, 0.5f);
    ASSERT_TRUE(agent->SetDestination({10, 0, -10}));
    for (int i = 0; i < 30; ++i) engine.Step(kFrame);

    ASSERT_TRUE(agent->Warp({12, 0.8f, 12}));  // a little above the floor: lands on it
    EXPECT_FALSE(agent->hasPath());
    EXPECT_LT(glm::length(agent->transform()->position() - Vector3(12, 0, 12)), 0.15f);
    for (int i = 0; i < 30; ++i) engine.Step(kFrame);
    EXPECT_LT(Flat(agent->transform()->position(), {12, 0, 12}), 0.05f) << "it must not walk back";

    // Nowhere near the mesh (inside the box, on top of the world): refused, nothing moves.
    const Vector3 before = agent->transform()->position();
    EXPECT_FALSE(agent->Warp({0, 30, 0}));
    EXPECT_FALSE(agent->Warp({100, 0, 0}));
    EXPECT_EQ(agent->transform()->position(), before);

    // After a warp it walks from the new place.
    ASSERT_TRUE(agent->SetDestination({12, 0, -12}));
    EXPECT_NEAR(agent->remainingDistance(), 24.f, 0.3f);
    EXPECT_GT(Run(agent, 600), 0);

    // A disabled agent only has its transform moved.
    agent->SetEnabled(false);
    EXPECT_TRUE(agent->Warp({-5, 0, 5}));
    EXPECT_EQ(agent->transform()->position(), Vector3(-5, 0, 5));
}

TEST_F(AgentTest, MovingTheTransformCarriesTheAgent) {
    NavMeshAgent* agent = AddAgent({-10, 0, -10}, 0.5f);
    ASSERT_TRUE(agent->SetDestination({10, 0, -10}));
    for (int i = 0; i < 30; ++i) engine.Step(kFrame);
    agent->transform()->SetPosition({10, 0, 10});
    engine.Step(kFrame);
    EXPECT_LT(Flat(agent->transform()->position(), {10, 0, 10}), 0.2f);
    EXPECT_TRUE(agent->hasPath()) << "the destination is kept";
    EXPECT_GT(Run(agent, 600), 0);
    EXPECT_LE(Flat(agent->transform()->position(), {10, 0, -10}), 0.51f);
}

TEST_F(AgentTest, UpdatePositionOffLeavesTheTransformToOthers) {
    NavMeshAgent* agent = AddAgent({-10, 0, -10}, 0.5f);
    agent->updatePosition = false;
    ASSERT_TRUE(agent->SetDestination({10, 0, -10}));
    for (int i = 0; i < 60; ++i) engine.Step(kFrame);
    EXPECT_LT(Flat(agent->transform()->position(), {-10, 0, -10}), 1e-4f);
    EXPECT_GT(agent->nextPosition().x, -8.f);
    // Something else (root motion, say) moves the transform: the agent is not dragged along.
    agent->transform()->SetPosition({-10, 0, -5});
    engine.Step(kFrame);
    EXPECT_GT(agent->nextPosition().x, -8.f);
    EXPECT_NEAR(agent->nextPosition().z, -10, 0.1f);
    agent->updatePosition = true;
    engine.Step(kFrame);
    EXPECT_EQ(agent->transform()->position(), agent->nextPosition());
    EXPECT_NEAR(agent->nextPosition().z, -10, 0.1f);
    EXPECT_GT(Run(agent, 600), 0);
}

TEST_F(AgentTest, StopAndResume) {
    NavMeshAgent* agent = AddAgent({-10, 0, -10}, 0.5f);
    ASSERT_TRUE(agent->SetDestination({10, 0, -10}));
    for (int i = 0; i < 60; ++i) engine.Step(kFrame);
    agent->Stop();
    EXPECT_TRUE(agent->isStopped());
    for (int i = 0; i < 60; ++i) engine.Step(kFrame);
    const Vector3 held = agent->transform()->position();
    for (int i = 0; i < 60; ++i) engine.Step(kFrame);
    EXPECT_LT(glm::length(agent->velocity()), 0.01f);
    EXPECT_LT(Flat(agent->transform()->position(), held), 0.01f);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FALSE(agent->hasArrived());

    agent->Resume();
    EXPECT_FALSE(agent->isStopped());
    EXPECT_GT(Run(agent, 600), 0);
    EXPECT_LE(Flat(agent->transform()->position(), {10, 0, -10}), 0.51f);

    // ResetPath: brakes and stands, without a destination.
    ASSERT_TRUE(agent->SetDestination({-10, 0, -10}));
    for (int i = 0; i < 30; ++i) engine.Step(kFrame);
    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.f);
    for (int i = 0; i < 60; ++i) engine.Step(kFrame);
    EXPECT_LT(glm::length(agent->velocity()), 0.01f);
}

TEST_F(AgentTest, ChasingAMovingTarget) {
    NavMeshAgent* agent = AddAgent({-15, 0, -15}, 1.f);
    agent->speed = 5;
    // The target runs along z = 12 at 2 m/s; the agent re-aims every frame.
    Vector3 target(-15, 0, 12);
    const int frames = StepUntil(
        engine, [&] { return Flat(agent->transform()->position(), target) <= agent->stoppingDistance + 0.05f; },
        1200, [&] {
            target.x = std::min(15.f, target.x + 2.f * kFrame);
            ASSERT_TRUE(agent->SetDestination(target));
            ASSERT_LT(Flat(agent->destination(), target), 0.01f);
        });
    EXPECT_GT(frames, 0);
}

// Chasers re-aim every frame (a zombie after the convoy): round a target that stands still
// they settle as any crowd does; when it moves on, they follow.
TEST_F(AgentTest, CrowdReAimingEveryFrameSettles) {
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 40; ++i)
        agents.push_back(AddAgent({-15.f + 1.5f * (i % 8), 0, -15.f + 1.5f * (i / 8)}, 0.5f));
    Vector3 target(10, 0, 10);
    const auto aim = [&] {
        for (NavMeshAgent* agent : agents) ASSERT_TRUE(agent->SetDestination(target));
    };
    const auto settled = [&] {
        for (NavMeshAgent* agent : agents)
            if (!agent->hasArrived() || glm::length(agent->velocity()) > 0.1f) return false;
        return true;
    };
    aim();
    ASSERT_GT(StepUntil(engine, settled, 60 * 30, aim), 0);
    target = Vector3(10, 0, -12);
    aim();
    engine.Step(kFrame);
    int walking = 0;
    for (NavMeshAgent* agent : agents) walking += !agent->hasArrived();
    EXPECT_EQ(walking, 40);
    ASSERT_GT(StepUntil(engine, settled, 60 * 30, aim), 0);
    for (NavMeshAgent* agent : agents) EXPECT_LT(Flat(agent->transform()->position(), target), 8.f);
}

TEST_F(AgentTest, PausedGameHoldsAgents) {
    NavMeshAgent* agent = AddAgent({-10, 0, -10}, 0.5f);
    ASSERT_TRUE(agent->SetDestination({10, 0, -10}));
    for (int i = 0; i < 30; ++i) engine.Step(kFrame);
    Time::SetTimeScale(0);
    const Vector3 held = agent->transform()->position();
    for (int i = 0; i < 30; ++i) engine.Step(kFrame);
    EXPECT_EQ(agent->transform()->position(), held);
    Time::SetTimeScale(1);
    EXPECT_GT(Run(agent, 600), 0);
}

TEST_F(AgentTest, SettingsApplyWhileWalking) {
    NavMeshAgent* agent = AddAgent({-15, 0, -15}, 0.5f);
    ASSERT_TRUE(agent->SetDestination({15, 0, -15}));
    for (int i = 0; i < 60; ++i) engine.Step(kFrame);
    EXPECT_NEAR(glm::length(agent->velocity()), 3.5f, 0.1f);
    agent->speed = 1.f;
    for (int i = 0; i < 60; ++i) engine.Step(kFrame);
    EXPECT_NEAR(glm::length(agent->velocity()), 1.f, 0.05f);
}

// Agents waiting for a mesh join it when it is built; a rebuild keeps them on their way.
TEST(AgentMesh, JoinsLaterAndSurvivesRebuild) {
    Engine engine;
    NavMesh& nav = engine.Service<NavMesh>();
    AddFloor();
    NavMeshAgent* agent = AddAgent({-10, 0, -10}, 0.5f);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({10, 0, -10}));
    engine.Step(kFrame);
    EXPECT_EQ(agent->transform()->position(), Vector3(-10, 0, -10));

    ASSERT_TRUE(nav.Build());
    EXPECT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({10, 0, -10}));
    for (int i = 0; i < 60; ++i) engine.Step(kFrame);
    const float before = agent->transform()->position().x;

    AddObstacle(5, -10, 2, 6);  // now a box stands in the way
    ASSERT_TRUE(nav.Build());
    EXPECT_TRUE(agent->hasPath());
    EXPECT_GT(agent->remainingDistance(), 10.f - before);
    bool touched = false;
    EXPECT_GT(StepUntil(engine, [&] { return agent->hasArrived(); }, 900, [&] {
                  const Vector3 p = agent->transform()->position();
                  if (std::fabs(p.x - 5) < 1.2f && std::fabs(p.z + 10) < 3.2f) touched = true;
              }),
              0);
    EXPECT_FALSE(touched);

    nav.Clear();
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_EQ(nav.agentCount(), 1);
}

TEST(AgentMesh, FullCrowdQueuesAgents) {
    Engine engine;
    NavMesh& nav = engine.Service<NavMesh>();
    nav.SetMaxAgents(3);
    AddFloor();
    ASSERT_TRUE(nav.Build());
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 5; ++i) agents.push_back(AddAgent({-10.f + 3 * i, 0, 0}, 0.5f));
    EXPECT_EQ(nav.agentCount(), 5);
    EXPECT_EQ(nav.crowdAgentCount(), 3);
    EXPECT_FALSE(agents[4]->SetDestination({0, 0, 10}));
    agents[0]->SetEnabled(false);
    engine.Step(kFrame);
    EXPECT_EQ(nav.crowdAgentCount(), 3);
    EXPECT_TRUE(agents[3]->isOnNavMesh() || agents[4]->isOnNavMesh());
}

TEST(AgentMesh, ThreeHundredAgentsInOneCrowd) {
    Engine engine;
    NavMesh& nav = engine.Service<NavMesh>();
    EXPECT_GE(nav.maxAgents(), 300);
    AddFloor(60);
    ASSERT_TRUE(nav.Build());
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 300; ++i)
        agents.push_back(AddAgent({-28.f + 1.5f * (i % 20), 0, -28.f + 1.5f * (i / 20)}, 1.f));
    EXPECT_EQ(nav.crowdAgentCount(), 300);
    for (std::size_t i = 0; i < agents.size(); ++i)
        ASSERT_TRUE(agents[i]->SetDestination({28.f - 1.5f * (i % 20), 0, 28.f - 1.5f * (i / 20)}));
    for (int f = 0; f < 120; ++f) engine.Step(kFrame);
    int moving = 0;
    for (NavMeshAgent* agent : agents) {
        ASSERT_TRUE(Finite(agent->transform()->position()));
        moving += glm::length(agent->velocity()) > 0.5f;
    }
    EXPECT_GT(moving, 250);
}

TEST(AgentMesh, DestroyedAgentsAndEngineShutdownAreSafe) {
    auto engine = std::make_unique<Engine>();
    NavMesh& nav = engine->Service<NavMesh>();
    AddFloor();
    ASSERT_TRUE(nav.Build());
    NavMeshAgent* a = AddAgent({-5, 0, 0});
    NavMeshAgent* b = AddAgent({5, 0, 0});
    ASSERT_TRUE(a->SetDestination({5, 0, 5}));
    ASSERT_TRUE(b->SetDestination({-5, 0, 5}));
    Destroy(a->gameObject());
    for (int i = 0; i < 10; ++i) engine->Step(kFrame);
    EXPECT_EQ(nav.agentCount(), 1);
    EXPECT_GT(glm::length(b->velocity()), 0.1f);
    engine.reset();  // agent b still walking
}

// A crowd sent to one point settles: every agent stops, nobody ends up inside another, no NaN.
// Zombies walk with avoidance off, so both ways must settle.
class CrowdSettle : public ::testing::TestWithParam<bool> {};

TEST_P(CrowdSettle, HundredAgentsToOnePoint) {
    Engine engine;
    NavMesh& nav = engine.Service<NavMesh>();
    AddFloor(60);
    AddObstacle(0, 0, 4, 4);
    ASSERT_TRUE(nav.Build());
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 100; ++i) {
        const float x = -25.f + 1.4f * static_cast<float>(i % 10);
        const float z = -25.f + 1.4f * static_cast<float>(i / 10);
        NavMeshAgent* agent = AddAgent({x, 0, z}, 0.5f);
        agent->obstacleAvoidance = GetParam();
        agents.push_back(agent);
    }
    engine.Step(kFrame);
    // Straight through the box from the start: the whole crowd funnels round it.
    const Vector3 goal(12, 0, 12);
    for (NavMeshAgent* agent : agents) ASSERT_TRUE(agent->SetDestination(goal));

    const auto allArrived = [&] {
        for (NavMeshAgent* agent : agents)
            if (!agent->hasArrived()) return false;
        return true;
    };
    const int frames = StepUntil(engine, allArrived, 60 * 60, [&] {
        for (NavMeshAgent* agent : agents) ASSERT_TRUE(Finite(agent->transform()->position()));
    });
    ASSERT_GT(frames, 0) << "the crowd never settled";
    for (int i = 0; i < 120; ++i) engine.Step(kFrame);

    int near = 0;
    for (std::size_t i = 0; i < agents.size(); ++i) {
        const Vector3 p = agents[i]->transform()->position();
        ASSERT_TRUE(Finite(p));
        EXPECT_TRUE(agents[i]->hasArrived());
        EXPECT_LT(glm::length(agents[i]->velocity()), 0.1f) << i;
        EXPECT_FALSE(InsideBox(p, 2.2f)) << i;
        // Gathered round the goal (a hundred agents of 1 m need a disc of about 5 m), not
        // strung out along the way.
        EXPECT_LT(Flat(p, goal), 12.f) << i;
        near += Flat(p, goal) <= agents[i]->stoppingDistance + 0.01f;
        for (std::size_t j = i + 1; j < agents.size(); ++j)
            EXPECT_GT(Flat(p, agents[j]->transform()->position()), 0.8f) << i << " overlaps " << j;
    }
    EXPECT_GE(near, 1);
    // Settled means standing: another second changes nothing.
    std::vector<Vector3> before;
    for (NavMeshAgent* agent : agents) before.push_back(agent->transform()->position());
    for (int i = 0; i < 60; ++i) engine.Step(kFrame);
    for (std::size_t i = 0; i < agents.size(); ++i)
        EXPECT_LT(Flat(before[i], agents[i]->transform()->position()), 0.05f) << i;
}

INSTANTIATE_TEST_SUITE_P(Avoidance, CrowdSettle, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "AvoidanceOn" : "AvoidanceOff"; });

}  // namespace
