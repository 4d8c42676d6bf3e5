// Colliders follow every move that reaches their transform from above, also after standing
// still for a while (the world step looks only at what moved since its last look).
#include <functional>

#include "PhysicsFixture.h"

namespace gw::test {
namespace {

// Root / Mid / Wall, the wall a 1 m box 2 m along x from the others.
struct Chain {
    GameObject* root = nullptr;
    GameObject* mid = nullptr;
    GameObject* wall = nullptr;
};

struct Move {
    const char* name;
    std::function<void(Chain&)> apply;
    Vector3 wallAt;  // where the wall's centre is afterwards
    float halfHeight;
};

struct SyncFollowTest : PhysicsTest, ::testing::WithParamInterface<Move> {
    Chain Build() {
        Chain c;
        c.root = CreateObject("Root");
        c.mid = CreateObject("Mid", c.root->transform());
        c.wall = CreateObject("Wall", c.mid->transform());
        c.wall->transform()->SetLocalPosition({2, 0, 0});
        c.wall->AddComponent<BoxCollider>()->SetSize(Vector3(1));
        return c;
    }
    // The top of whatever stands at (x, z), or a miss.
    bool TopAt(const Vector3& at, float& top) {
        RaycastHit hit;
        if (!Physics::Raycast({at.x, 10, at.z}, {0, -1, 0}, 20, hit)) return false;
        top = hit.point.y;
        return true;
    }
};

TEST_P(SyncFollowTest, TheWallIsWhereItsTransformSays) {
    const Move& m = GetParam();
    Chain c = Build();
    Step(5);
    float top = 0;
    ASSERT_TRUE(TopAt({2, 0, 0}, top));
    m.apply(c);
    Step();
    ASSERT_TRUE(TopAt(m.wallAt, top)) << "nothing where the wall went";
    EXPECT_NEAR(top, m.wallAt.y + m.halfHeight, 1e-3f);
    EXPECT_FALSE(TopAt({2, 0, 0}, top)) << "still where it stood";
}

INSTANTIATE_TEST_SUITE_P(
    Moves, SyncFollowTest,
    ::testing::Values(Move{"GrandparentMoves",
                           [](Chain& c) {
                               c.root->transform()->SetPosition({0, 0, 3});
                           },
                           {2, 0, 3},
                           0.5f},
                      Move{"ParentTurns",
                           [](Chain& c) {
                               c.mid->transform()->SetLocalRotation(math::Euler({0, 90, 0}));
                           },
                           {0, 0, -2},
                           0.5f},
                      Move{"ParentGrows",
                           [](Chain& c) { c.mid->transform()->SetLocalScale(Vector3(3)); },
                           {6, 0, 0},
                           1.5f},
                      Move{"GrandparentThenItself",
                           [](Chain& c) {
                               c.root->transform()->SetPosition({0, 0, 3});
                               c.wall->transform()->SetLocalPosition({4, 0, 0});
                           },
                           {4, 0, 3},
                           0.5f}),
    [](const ::testing::TestParamInfo<Move>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ABoxFallsWhenThePlatformUnderItIsCarriedAway) {
    GameObject* carrier = CreateObject("Carrier");
    GameObject* platform = Box("Platform", {0, 0, 0}, {2, 0.2f, 2});
    platform->transform()->SetParent(carrier->transform());
    GameObject* box = DynamicBox("Box", {0, 0.6f, 0}, 1.f);
    Run(1.f);  // settled on the platform
    const float rest = Y(box);
    EXPECT_NEAR(rest, 0.6f, 0.05f);
    carrier->transform()->SetPosition({0, 0, 10});
    Run(0.5f);
    EXPECT_LT(Y(box), rest - 0.5f) << "the box still stands on the platform's old place";
}

}  // namespace
}  // namespace gw::test
