/*
 * Walks a character controller through small levels and checks where its feet end up, whether it
 * is grounded and what it touched. Spawn creates the player, and Walk then does one move and one
 * physics step, using the grounded state left by the previous move to choose the vertical speed.
 * Level pieces made through Solid are boxes or triangle meshes depending on the test parameter, so
 * the same expectations must hold for both.
 */
#include "PhysicsFixture.h"

namespace gw::test {
namespace {

// A player-like controller: 1.8 m tall, radius 0.3, feet at the transform. The level is made
// of boxes or of triangle meshes of the same shapes.
enum class Geometry { Boxes, Meshes };

struct ControllerTest : PhysicsTest, ::testing::WithParamInterface<Geometry> {
    GameObject* player = nullptr;
    CharacterController* cc = nullptr;
    // Vertical speed carried from one Walk to the next. Spawn does not reset it.
    float vy = 0;

    void Spawn(const Vector3& feet) {
        player = CreateObject("Player");
        player->transform()->SetPosition(feet);
        cc = player->AddComponent<CharacterController>();
        cc->SetRadius(0.3f);
        cc->SetHeight(1.8f);
        // The centre is half the height, which puts the bottom of the capsule at the transform.
        // Feet relies on this, so height and centre have to change together.
        cc->SetCenter({0, 0.9f, 0});
        cc->SetStepOffset(0.3f);
        cc->SetSlopeLimit(45);
    }

    // One physics step of walking with gravity, as the player controller does it.
    void Walk(const Vector3& horizontalVelocity) {
        // On the ground a steady 2 m/s downwards replaces the accumulated fall speed. That is 0.04
        // m per step, more than the 0.028 m that a 25-degree slope drops under a 3 m/s walk, so
        // going downhill keeps contact.
        if (cc->isGrounded())
            vy = -2.f;
        else
            vy -= 9.81f * 0.02f;
        cc->Move((horizontalVelocity + Vector3(0, vy, 0)) * 0.02f);
        Step();
    }
    Vector3 Feet() const { return player->transform()->position(); }

    GameObject* Solid(const std::string& name, const Vector3& position, const Vector3& size) {
        return GetParam() == Geometry::Meshes ? MeshBox(name, position, size)
                                              : Box(name, position, size);
    }
    GameObject* Floor() { return Solid("Ground", {0, -0.5f, 0}, {40, 1, 40}); }
};

TEST_P(ControllerTest, FallsThenStandsOnTheGround) {
    Floor();
    Spawn({0, 2, 0});
    Walk({0, 0, 0});
    EXPECT_FALSE(cc->isGrounded());
    for (int i = 0; i < 60; ++i) Walk({0, 0, 0});
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Feet().y, 0.f, 0.03f);
    EXPECT_TRUE(cc->collisionFlags() & CollisionBelow);
    // Standing still keeps it grounded and where it is.
    for (int i = 0; i < 30; ++i) {
        Walk({0, 0, 0});
        // Asserted per step, because a grounded state that flickers would go unnoticed in a single
        // check at the end.
        ASSERT_TRUE(cc->isGrounded());
    }
    EXPECT_NEAR(Feet().y, 0.f, 0.03f);
    EXPECT_NEAR(Feet().x, 0.f, 1e-4f);
}

TEST_P(ControllerTest, StaysGroundedWalkingUpAndDownAWalkableSlope) {
    Floor();
    // A 25-degree ramp whose top face leaves the ground at x = 1 and rises towards +x.
    GameObject* ramp = Solid("Ramp", {1.59f, 0, 0}, {10, 0.5f, 4});
    ramp->transform()->SetEulerAngles({0, 0, 25});
    Spawn({-1, 0, 0});
    for (int i = 0; i < 20; ++i) Walk({0, 0, 0});
    ASSERT_TRUE(cc->isGrounded());
    int airborne = 0;
    float highest = 0;
    for (int i = 0; i < 120; ++i) {  // up the ramp at 2 m/s, to x = 3.8
        Walk({2, 0, 0});
        if (!cc->isGrounded()) ++airborne;
        highest = std::max(highest, Feet().y);
    }
    // The expected height is that of the face at the x actually reached. The rounded bottom
    // touches the slope uphill of the feet and holds them about 0.3 * (1 / cos 25 - 1) = 0.03 m
    // above it, which the tolerance covers.
    EXPECT_NEAR(highest, (Feet().x - 1.f) * std::tan(25.f * math::kDeg2Rad), 0.1f) << "it climbed";
    EXPECT_GT(highest, 1.2f);
    EXPECT_EQ(airborne, 0);
    for (int i = 0; i < 120; ++i) {  // and back down at 3 m/s
        Walk({-3, 0, 0});
        if (!cc->isGrounded()) ++airborne;
    }
    EXPECT_EQ(airborne, 0) << "walking downhill never leaves the ground";
    EXPECT_LT(Feet().y, 0.05f);
    EXPECT_LT(Feet().x, 0.f);
    // Standing on the slope it does not slide.
    player->transform()->SetPosition({3, 2, 0});
    for (int i = 0; i < 60; ++i) Walk({0, 0, 0});
    Vector3 rest = Feet();
    for (int i = 0; i < 60; ++i) Walk({0, 0, 0});
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(glm::length(Feet() - rest), 0.f, 0.01f);
}

TEST_P(ControllerTest, TooSteepASlopeIsAWall) {
    Floor();
    // Its face leaves the ground at x = 4.7.
    GameObject* ramp = Solid("Cliff", {5, 0, 0}, {10, 0.5f, 4});
    ramp->transform()->SetEulerAngles({0, 0, 60});
    Spawn({0, 0, 0});
    // Unblocked, this would cover 8 m and pass well beyond the face.
    for (int i = 0; i < 200; ++i) Walk({2, 0, 0});
    EXPECT_GT(Feet().x, 4.f) << "it reached the face";
    // The bound is just above the 0.3 step offset.
    EXPECT_LT(Feet().y, 0.35f) << "it did not climb the 60-degree face";
}

TEST_P(ControllerTest, SlidesAlongAWall) {
    Floor();
    Solid("Wall", {2.5f, 1.5f, 0}, {1, 3, 40});  // face at x = 2
    Spawn({0, 0, 0});
    for (int i = 0; i < 10; ++i) Walk({0, 0, 0});
    for (int i = 0; i < 100; ++i) {  // 2 s diagonally into the wall
        Walk({2, 0, 2});
        // The capsule's axis must stay one radius, 0.3, away from the face. The extra millimetre
        // is numerical slack.
        ASSERT_LE(Feet().x, 2.f - 0.3f + 1e-3f) << "inside the wall at step " << i;
    }
    EXPECT_NEAR(Feet().x, 2.f - 0.3f, 0.05f);
    EXPECT_GT(Feet().z, 3.5f) << "kept moving along the wall";
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_TRUE(cc->collisionFlags() & CollisionSides);
    // The reported velocity is what it actually did: along the wall only.
    EXPECT_NEAR(cc->velocity().x, 0.f, 0.05f);
    EXPECT_NEAR(cc->velocity().z, 2.f, 0.05f);
}

TEST_P(ControllerTest, ClimbsLowStepsButNotHighOnes) {
    struct Case {
        float height;
        bool climbs;
    };
    // Two heights on either side of the 0.3 step offset.
    for (const Case& c :
         {Case{0.1f, true}, Case{0.25f, true}, Case{0.4f, false}, Case{0.8f, false}}) {
        GameObject* ground = Floor();
        GameObject* step =
            Solid("Step", {3, c.height * 0.5f, 0}, {2, c.height, 4});  // front at x = 2
        Spawn({0, 0, 0});
        for (int i = 0; i < 10; ++i) Walk({0, 0, 0});
        // 3 m of walking ends near x = 3, in the middle of the step, so a climbing player does not
        // walk off its far end at x = 4.
        for (int i = 0; i < 100; ++i) Walk({1.5f, 0, 0});
        if (c.climbs) {
            EXPECT_NEAR(Feet().y, c.height, 0.03f) << c.height;
            EXPECT_GT(Feet().x, 2.5f) << c.height;
        } else {
            EXPECT_NEAR(Feet().y, 0.f, 0.03f) << c.height;
            EXPECT_LE(Feet().x, 2.f - 0.3f + 1e-3f) << c.height;
        }
        EXPECT_TRUE(cc->isGrounded()) << c.height;
        // The next case builds its level in the same place, so this one is cleared and a step is
        // run first.
        for (GameObject* go : {ground, step, player}) Destroy(go);
        Step();
    }
}

TEST_P(ControllerTest, HeightAndCentreChangesLetItCrouchUnderABar) {
    Floor();
    Solid("Bar", {2, 1.5f, 0}, {0.4f, 0.4f, 4});  // underside at 1.3 m
    Spawn({0, 0, 0});
    for (int i = 0; i < 10; ++i) Walk({0, 0, 0});
    for (int i = 0; i < 80; ++i) Walk({1.5f, 0, 0});
    EXPECT_LT(Feet().x, 1.8f - 0.3f + 1e-3f) << "standing, the bar stops it";
    cc->SetHeight(1.f);
    // Half the new height, so the feet stay at the transform. With the old centre the capsule
    // would span 0.4 to 1.4 and still meet the bar at 1.3.
    cc->SetCenter({0, 0.5f, 0});
    for (int i = 0; i < 80; ++i) Walk({1.5f, 0, 0});
    EXPECT_GT(Feet().x, 3.f) << "crouched, it passes under";
    EXPECT_NEAR(Feet().y, 0.f, 0.03f);
}

TEST_P(ControllerTest, KinematicBodiesBlockItDynamicOnesDoNot) {
    Floor();
    GameObject* gate = Box("Gate", {2, 1, 0}, {0.5f, 2, 4});
    gate->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Spawn({0, 0, 0});
    for (int i = 0; i < 60; ++i) Walk({2, 0, 0});
    // The gate's near face is at 2 - 0.25 = 1.75, less the radius of 0.3.
    EXPECT_LT(Feet().x, 1.75f - 0.3f + 1e-3f);
    gate->GetComponent<Rigidbody>()->SetIsKinematic(false);
    gate->GetComponent<Rigidbody>()->SetMass(0.5f);
    for (int i = 0; i < 60; ++i) Walk({2, 0, 0});
    EXPECT_GT(Feet().x, 2.f) << "a loose crate is shoved aside, not a wall";
}

TEST_P(ControllerTest, DisabledControllerNeitherMovesNorBlocks) {
    Floor();
    Spawn({0, 0, 0});
    for (int i = 0; i < 10; ++i) Walk({0, 0, 0});
    ASSERT_TRUE(cc->isGrounded());
    cc->SetEnabled(false);
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionNone);
    EXPECT_NEAR(Feet().x, 0.f, 1e-5f);
    RaycastHit hit;
    // The ray passes through the spot where the disabled player stands, so reaching the ground
    // shows that queries no longer see it.
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Ground");
    // Placed elsewhere while disabled, it carries on from there.
    player->transform()->SetPosition({5, 0, 0});
    cc->SetEnabled(true);
    for (int i = 0; i < 10; ++i) Walk({0, 0, 0});
    EXPECT_NEAR(Feet().x, 5.f, 1e-4f);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_TRUE(Physics::Raycast({5, 5, 0}, {0, -1, 0}, 10, hit));
    // An enabled controller is itself a collider that rays can hit.
    EXPECT_EQ(hit.collider, cc);
}

// Runs the tests above once per geometry, with the names returned here as suffixes in the test
// names.
INSTANTIATE_TEST_SUITE_P(Levels, ControllerTest,
                         ::testing::Values(Geometry::Boxes, Geometry::Meshes),
                         [](const ::testing::TestParamInfo<Geometry>& info) -> std::string {
                             return info.param == Geometry::Meshes ? "Meshes" : "Boxes";
                         });

}  // namespace
}  // namespace gw::test
