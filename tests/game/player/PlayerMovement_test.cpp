// Walking, looking, jumping, footsteps and the drone flight of the player, on the real
// player prefab standing on small physics fixtures.
#include "PlayerFixture.h"
#include "engine/physics/CapsuleCollider.h"

namespace gw::testing {
namespace {

class PlayerMovement : public PlayerFixture {
protected:
    Transform* Holder() { return player->CameraHolder(); }
    float Pitch() { return math::WrapAngle(Holder()->localEulerAngles().x); }
    float Yaw() { return player->transform()->eulerAngles().y; }
    Vector2 Planar() { return Flat(player->MoveVelocity()); }
};

// The holder's angle is read as stored (0..360): 350 must count as -10 before the clamp, or
// looking slightly up would snap the view to looking down.
TEST_F(PlayerMovement, PitchAbove180IsReadAsNegativeBeforeClamping) {
    Floor();
    SpawnPlayer();
    const float factor = kFrame * player->lookSpeed;  // one frame of look at sensitivity 1
    struct Case {
        float start, limit, lookY, expected;
    };
    const Case cases[] = {
        {350, 30, 0, -10},          {350, 5, 0, -5}, {10, 5, 0, 5}, {0, 80, -1, factor},
        {350, 80, 1, -10 - factor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.start << " limit " << c.limit << " lookY " << c.lookY);
        player->pitchLimit = c.limit;
        Holder()->SetLocalEulerAngles({c.start, 0, 0});
        player->Look(0, c.lookY);
        EXPECT_NEAR(Pitch(), c.expected, 1e-3f);
        EXPECT_NEAR(Holder()->localEulerAngles().z, 0.f, 1e-3f);
    }
}

// Zoom halves how fast the view turns and nothing else; crouching halves how fast the
// player walks and nothing else.
TEST_F(PlayerMovement, ZoomHalvesLookSpeedOnlyAndCrouchHalvesMoveSpeedOnly) {
    Floor();
    SpawnPlayer();
    Settle();
    struct Case {
        bool zoom, crouch;
        float look, move;
    };
    const Case cases[] = {{false, false, 1, 1}, {true, false, 0.5f, 1}, {false, true, 1, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "zoom " << c.zoom << " crouch " << c.crouch);
        if (c.zoom) player->ToggleZoom();
        if (c.crouch) player->ToggleCrouch();
        Run(0.3f);
        const float before = Yaw();
        Frames(1);
        player->Look(1, 0);
        EXPECT_NEAR(math::WrapAngle(Yaw() - before), kFrame * player->lookSpeed * c.look, 1e-3f);

        player->transform()->SetEulerAngles({0, 0, 0});
        Stick(0, 1);
        Run(1.f);
        EXPECT_NEAR(player->Velocity().z, player->walkSpeed * c.move, 0.05f);
        EXPECT_NEAR(glm::length(Planar()), player->walkSpeed * c.move, 1e-3f);
        Stick(0, 0);
        Run(0.2f);
        if (c.zoom) player->ToggleZoom();
        if (c.crouch) player->ToggleCrouch();
    }
    EXPECT_FALSE(player->Zoomed());
    EXPECT_FALSE(player->Crouched());
}

// On the ground the player stops the moment the stick is let go, without sliding on.
TEST_F(PlayerMovement, StopsAtOnceWhenTheStickIsReleasedOnTheGround) {
    Floor();
    SpawnPlayer();
    Settle();
    Stick(0, 1);
    Run(1.f);
    ASSERT_NEAR(player->Velocity().z, player->walkSpeed, 0.05f);
    Stick(0, 0);
    Frames(1);  // this frame reads the released stick
    const Vector3 released = Pos();
    Frames(6);
    EXPECT_LT(glm::length(Flat(Pos() - released)), 0.01f);
    EXPECT_LT(glm::length(Planar()), 1e-4f);
}

// In a jump the take-off velocity holds whatever the stick does; once landed the stick
// steers again.
TEST_F(PlayerMovement, AJumpKeepsItsTakeOffVelocity) {
    Floor();
    SpawnPlayer();
    Settle();
    player->transform()->SetEulerAngles({0, 30, 0});  // diagonal, so both axes are held
    Stick(0, 1);
    Run(1.f);
    const Vector2 takeOff = Planar();
    ASSERT_NEAR(glm::length(takeOff), player->walkSpeed, 0.01f);
    ASSERT_GT(takeOff.x, 1.f);
    In().Hold("jumpButton", 0.05f);
    ASSERT_TRUE(RunUntil([&] { return !player->IsGrounded(); }, 0.5f));
    int airborne = 0;
    const Vector2 sticks[] = {{0, -1}, {1, 0}, {0, 0}, {-1, 1}};
    for (const Vector2& s : sticks) {
        Stick(s.x, s.y);
        for (int i = 0; i < 6 && !player->IsGrounded(); ++i, ++airborne) {
            Frames(1);
            if (!player->Jumping()) break;
            EXPECT_NEAR(Planar().x, takeOff.x, 1e-4f) << s.x << "," << s.y;
            EXPECT_NEAR(Planar().y, takeOff.y, 1e-4f) << s.x << "," << s.y;
        }
    }
    EXPECT_GT(airborne, 12);
    Stick(1, 0);
    ASSERT_TRUE(RunUntil([&] { return player->IsGrounded() && !player->Jumping(); }, 2.f));
    Run(0.5f);
    const Vector2 right = Flat(player->transform()->right());
    EXPECT_NEAR(glm::dot(Planar(), right), player->walkSpeed, 0.01f) << "steering again";
}

// Walking off a ledge is a fall, not a jump: it starts from rest vertically and the stick
// still steers in the air.
TEST_F(PlayerMovement, WalkingOffAnEdgeStillSteers) {
    Floor();
    Block("Platform", {0, 1, 0}, {4, 2, 4});
    SpawnPlayer({0, 2, 1});
    Settle();
    Stick(0, 1);
    ASSERT_TRUE(RunUntil([&] { return !player->IsGrounded(); }, 3.f));
    Frames(1);
    EXPECT_FALSE(player->Jumping());
    EXPECT_GT(player->MoveVelocity().y, -1.f) << "falls from rest, not with the ground-stick speed";
    Stick(1, 0);
    Frames(3);
    ASSERT_FALSE(player->IsGrounded());
    EXPECT_GT(Planar().x, 2.5f);
    EXPECT_NEAR(Planar().y, 0.f, 0.1f);
}

// A jump is possible only 0.1 s after a landing, and never while crouched.
TEST_F(PlayerMovement, JumpWaitsForTheLandingDelayAndNotWhileCrouched) {
    for (bool crouched : {false, true}) {
        SCOPED_TRACE(crouched ? "crouched" : "standing");
        TearDown();  // a fresh world for each
        SetUp();
        Floor();
        SpawnPlayer({0, 0.6f, 0});
        if (crouched) player->ToggleCrouch();
        In().Hold("jumpButton");
        ASSERT_TRUE(RunUntil([&] { return player->IsGrounded(); }, 3.f));
        const float landed = Time::time();
        const bool jumped = RunUntil([&] { return player->Jumping(); }, 1.f);
        if (crouched) {
            EXPECT_FALSE(jumped);
            EXPECT_LT(Pos().y, 0.05f);
        } else {
            ASSERT_TRUE(jumped);
            const float waited = Time::time() - landed;
            EXPECT_GE(waited, PlayerController::kLandingJumpDelay - 1e-4f);
            EXPECT_LE(waited, PlayerController::kLandingJumpDelay + 3 * kFrame);
            EXPECT_TRUE(RunUntil([&] { return Pos().y > 0.5f; }, 0.5f))
                << "it really leaves the ground";
        }
        In().Release("jumpButton");
    }
}

// Crossing the footstep distance in the air plays nothing (the count of steps still moves
// on); the landing plays one.
TEST_F(PlayerMovement, NoFootstepsWhileAirborne) {
    Floor();
    Block("Tower", {0, 5, 0}, {4, 10, 4});
    SpawnPlayer({0, 10, 1});
    Settle();
    Stick(0, 1);
    // Clear of the ledge (a round capsule may touch its edge once more on the way over).
    ASSERT_TRUE(RunUntil([&] { return Pos().y < 9.5f; }, 3.f));
    const int stepsAtEdge = player->FootstepCount();
    const float distanceAtEdge = player->WalkDistance();
    EXPECT_GT(stepsAtEdge, 0);
    ASSERT_TRUE(RunUntil(
        [&] {
            if (player->IsGrounded()) return true;
            EXPECT_EQ(player->FootstepCount(), stepsAtEdge);
            return false;
        },
        3.f));
    EXPECT_GT(player->WalkDistance() - distanceAtEdge, 2 * player->stepLength);
    Frames(1);
    // The landing plays one; the step that lands may also cross the step distance.
    EXPECT_GE(player->FootstepCount(), stepsAtEdge + 1);
    EXPECT_LE(player->FootstepCount(), stepsAtEdge + 2);
}

// The drone flies at one speed however far the stick is pushed, stays in its box, and up
// with down held together keeps its height.
TEST_F(PlayerMovement, TheDroneStaysInItsBoxAndUpWithDownCancels) {
    Floor();
    SpawnPlayer();
    player->flightMinX = -5, player->flightMaxX = 5;
    player->flightMinY = 6, player->flightMaxY = 12;
    player->flightMinZ = -5, player->flightMaxZ = 5;
    Holder()->SetLocalEulerAngles({30, 0, 0});
    player->EnterDefenseView(true);
    EXPECT_FALSE(player->ControlEnabled());
    EXPECT_FALSE(player->characterCapsule->enabled());
    EXPECT_NEAR(Pitch(), 0.f, 1e-4f);
    player->transform()->SetPosition({0, 8, 0});

    In().Hold("droneUpButton");
    In().Hold("droneDownButton");
    Run(0.5f);
    EXPECT_NEAR(Pos().y, 8.f, 1e-4f);
    In().Release("droneDownButton");
    Run(2.f);
    EXPECT_FLOAT_EQ(Pos().y, 12.f);
    In().Release("droneUpButton");

    for (float push : {0.2f, 1.f}) {
        player->transform()->SetPosition({0, 8, -4});
        In().SetAxis("DroneVertical", push);
        Frames(1);  // the stick is read from here on
        const float from = Pos().z;
        Frames(15);
        EXPECT_NEAR(Pos().z - from, player->flightSpeed * 15 * kFrame, 1e-3f) << push;
    }
    Run(2.f);
    EXPECT_FLOAT_EQ(Pos().z, 5.f);
    In().SetAxis("DroneVertical", 0);
    In().SetAxis("DroneHorizontal", -1);
    Run(2.f);
    EXPECT_FLOAT_EQ(Pos().x, -5.f);

    // Without free flight (the vehicle seat) the view turns but the drone does not move.
    player->SetFreeFlight(false);
    const Vector3 parked = Pos();
    Run(0.5f);
    EXPECT_EQ(Pos(), parked);
}

// Control on and off switches the capsule; PlaceAt puts the player at a pose and hands back
// control; running cannot start while crouched, and crouching stops running.
TEST_F(PlayerMovement, ControlPlacementAndToggles) {
    Floor();
    SpawnPlayer();
    player->SetControlEnabled(false);
    EXPECT_FALSE(player->characterCapsule->enabled());
    Transform* start = Point("Start", {4, 0, -3});
    start->SetEulerAngles({0, 90, 0});
    player->PlaceAt(start);
    EXPECT_TRUE(player->ControlEnabled());
    EXPECT_TRUE(player->characterCapsule->enabled());
    EXPECT_NEAR(glm::length(Pos() - start->position()), 0.f, 1e-4f);
    EXPECT_NEAR(Yaw(), 90.f, 1e-3f);
    Settle();

    In().Press("runButton");
    Frames(2);
    EXPECT_TRUE(player->Running());
    In().Press("crouchButton");
    Frames(2);
    EXPECT_TRUE(player->Crouched());
    EXPECT_FALSE(player->Running());
    In().Press("runButton");
    Frames(2);
    EXPECT_FALSE(player->Running()) << "no running while crouched";
    Run(0.3f);
    EXPECT_NEAR(Holder()->localPosition().y, PlayerController::kCrouchedEyeHeight, 1e-4f);
    EXPECT_NEAR(player->characterCapsule->height(), PlayerController::kCrouchedEyeHeight, 1e-4f);
    // The trigger capsule still reaches the floor (the zone triggers on the ground see it).
    const CapsuleCollider* body = player->bodyCollider.Get();
    EXPECT_NEAR(body->center().y - body->height() / 2, -0.05f, 1e-4f);
    In().Press("crouchButton");
    Run(0.3f);
    EXPECT_NEAR(Holder()->localPosition().y, PlayerController::kStandingEyeHeight, 1e-4f);
    In().Press("runButton");
    Frames(2);
    EXPECT_TRUE(player->Running());
    Stick(0, 1);
    Run(1.f);
    EXPECT_NEAR(glm::length(Planar()), player->runSpeed, 1e-3f);
}

}  // namespace
}  // namespace gw::testing
