// The camera rig: its springs and timers, recoil and kick, shake, lean against a wall, and
// parking the camera on a screen and back.
#include "PlayerFixture.h"
#include "engine/render/Camera.h"
#include "game/player/RunTimer.h"
#include "game/player/Spring3.h"

namespace gw::testing {
namespace {

// Per substep h: velocity -= h (position k + velocity d); position = clamp(position + h v).
TEST(Spring3, StepValues) {
    struct Case {
        float stiffness, damping;
        int substeps;
        float position, velocity, max;
        float expectPosition, expectVelocity;
    };
    const Case cases[] = {
        // One substep of 0.02 s from 0.1 at rest: v = -0.02 * 10 = -0.2, p = 0.1 - 0.004.
        {100, 10, 1, 0.1f, 0.f, 1.f, 0.096f, -0.2f},
        // Two substeps of 0.01 s: v1 = -0.1, p1 = 0.099; v2 = -0.1 - 0.01 (9.9 - 1) = -0.189.
        {100, 10, 2, 0.1f, 0.f, 1.f, 0.09711f, -0.189f},
        // Damping alone: v = 2 - 0.02 * 20 = 1.6, p = 0.032.
        {0, 10, 1, 0.f, 2.f, 1.f, 0.032f, 1.6f},
        // Pushed past the box: the position stops at the maximum, the velocity is kept.
        {0, 0, 1, 0.09f, 10.f, 0.1f, 0.1f, 10.f},
        // No substeps: nothing moves.
        {100, 10, 0, 0.1f, 1.f, 1.f, 0.1f, 1.f},
    };
    for (const Case& c : cases) {
        Spring3 s(c.stiffness, c.damping, Vector3(-c.max), Vector3(c.max), c.substeps);
        s.position = {c.position, -c.position, 0};
        s.velocity = {c.velocity, -c.velocity, 0};
        s.Step(0.02f);
        EXPECT_NEAR(s.position.x, c.expectPosition, 1e-5f) << c.stiffness << " " << c.substeps;
        EXPECT_NEAR(s.velocity.x, c.expectVelocity, 1e-5f) << c.stiffness << " " << c.substeps;
        EXPECT_NEAR(s.position.y, -c.expectPosition, 1e-5f) << "each axis on its own";
        EXPECT_EQ(s.position.z, 0.f);
    }
}

TEST(Spring3, SettlesBackToRest) {
    Spring3 s(150.f, 10.f, Vector3(-0.1f), Vector3(0.1f), 8);
    s.AddVelocity({0.5f, -0.3f, 0.2f});
    float peak = 0.f;
    for (int i = 0; i < 150; ++i) {
        s.Step(0.02f);
        peak = std::max(peak, std::fabs(s.position.x));
    }
    EXPECT_GT(peak, 0.01f);
    EXPECT_LE(peak, 0.1f);
    EXPECT_LT(glm::length(s.position), 1e-3f);
}

class CameraRigTest : public PlayerFixture {};

TEST_F(CameraRigTest, RunTimerCountsDownOnGameTime) {
    RunTimer fresh(0.5f);
    EXPECT_TRUE(fresh.Expired());
    EXPECT_FALSE(fresh.TakeExpiry()) << "a fresh timer's expiry counts as seen";
    fresh.Restart();
    EXPECT_FALSE(fresh.Expired());
    EXPECT_NEAR(fresh.Progress(), 0.f, 1e-5f);
    Run(0.25f);
    EXPECT_NEAR(fresh.Progress(), 0.5f, 0.02f);
    EXPECT_FALSE(fresh.TakeExpiry());
    Run(0.3f);
    EXPECT_TRUE(fresh.Expired());
    EXPECT_EQ(fresh.Progress(), 1.f);
    EXPECT_TRUE(fresh.TakeExpiry());
    EXPECT_FALSE(fresh.TakeExpiry()) << "once per run";
    RunTimer none(0.f);
    none.Restart();
    EXPECT_EQ(none.Progress(), 1.f);
}

// Recoil pushes both springs (the rotation by the turn vector scaled by how far the position
// spring is out) and kicks the view pivot for 0.2 s; everything comes back to rest.
TEST_F(CameraRigTest, RecoilAndKickComeBackToRest) {
    Floor();
    SpawnPlayer();
    Settle();
    const Vector3 impulse(0.1f, 0, -0.5f);
    rig->AddRecoil(impulse, true);
    EXPECT_NEAR(rig->positionSpring.velocity.z, -0.5f, 1e-5f);
    // m = 0 / 0.2 + 0.1 at rest: (z, x, -x) * 0.1 * 100.
    EXPECT_NEAR(rig->rotationSpring.velocity.x, -5.f, 1e-3f);
    EXPECT_NEAR(rig->rotationSpring.velocity.y, 1.f, 1e-3f);
    EXPECT_NEAR(rig->rotationSpring.velocity.z, -1.f, 1e-3f);

    Transform* pivot = rig->viewPivot.Get();
    Transform* bob = rig->bobTransform.Get();
    Run(0.1f);
    const float kicked = math::WrapAngle(pivot->localEulerAngles().x);
    EXPECT_LT(kicked, -0.2f) << "kick angles (z, x, -x) * 0.7, at the top of the sine";
    EXPECT_GT(glm::length(bob->localPosition() - Vector3(0)), 1e-4f);
    Run(2.f);
    EXPECT_NEAR(math::WrapAngle(pivot->localEulerAngles().x), 0.f, 1e-3f);
    EXPECT_LT(glm::length(rig->positionSpring.position), 1e-3f);
    EXPECT_LT(glm::length(rig->rotationSpring.position), 0.05f);
}

// A shake moves the bob transform for its duration and then leaves it alone.
TEST_F(CameraRigTest, ShakeLastsItsDuration) {
    Floor();
    SpawnPlayer();
    Settle();
    rig->Shake(0.5f, 0.4f, 5.f);
    float strongest = 0.f;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        strongest = std::max(strongest, std::fabs(rig->ShakeValue()));
    }
    EXPECT_GT(strongest, 0.05f);
    EXPECT_LE(strongest, 0.5f);
    Run(0.2f);
    EXPECT_EQ(rig->ShakeValue(), 0.f);
}

// Leaning sets the pivot aside; a wall closer than the lean stops it at the wall.
TEST_F(CameraRigTest, LeanStopsAtAWall) {
    Floor();
    SpawnPlayer();
    Settle();
    rig->lean = 1.f;
    Frames(2);
    EXPECT_NEAR(rig->viewPivot->localPosition().x, 0.4f, 1e-4f);
    EXPECT_NEAR(math::WrapAngle(rig->viewPivot->localEulerAngles().z), -3.f, 1e-3f);
    EXPECT_NEAR(math::WrapAngle(rig->handHolder->localEulerAngles().z), -12.f, 1e-3f);
    Block("Wall", {0.5f, 1.5f, 0}, {0.1f, 3, 3});
    Frames(2);
    const float free = rig->viewPivot->localPosition().x;
    EXPECT_GT(free, 0.05f);
    EXPECT_LT(free, 0.2f) << "a 0.3 m sphere from the head meets the wall 0.45 m away";
}

// Parked on a screen the rig leaves the camera alone; released it flies home and gives the
// HUD back only when it is there.
TEST_F(CameraRigTest, FocusParksTheCameraAndReleaseBringsItHome) {
    Floor();
    SpawnPlayer();
    Settle();
    Transform* screen = Point("Screen", {2, 1.2f, 3});
    screen->SetEulerAngles({10, 40, 0});
    player->SetControlEnabled(false);
    rig->FocusOn(screen);
    EXPECT_TRUE(rig->Focused());
    Run(0.6f);
    Transform* cam = rig->camera->transform();
    EXPECT_LT(math::Distance(cam->position(), screen->position()), 1e-3f);
    EXPECT_GT(std::fabs(glm::dot(cam->rotation(), screen->rotation())), 0.9999f);
    rig->Shake(0.5f, 0.5f, 5.f);
    Run(0.2f);
    EXPECT_EQ(rig->ShakeValue(), 0.f) << "the rig does nothing while focused";

    rig->ReleaseFocus();
    Run(0.3f);
    EXPECT_TRUE(rig->Focused());
    Run(0.3f);
    EXPECT_FALSE(rig->Focused());
    EXPECT_LT(glm::length(cam->localPosition()), 1e-4f);
    EXPECT_GT(std::fabs(cam->localRotation().w), 0.9999f);
}

}  // namespace
}  // namespace gw::testing
