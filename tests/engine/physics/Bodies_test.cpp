/*
 * Drives rigid bodies and colliders through the physics fixture and checks the poses, speeds and
 * ray hits that result. A typical test builds objects, advances time with Run or Step, then
 * compares transforms and velocities with values worked out by hand for a 0.02 s step. The order
 * of edit, step and check matters: some checks follow an edit at once, others come after a step.
 * Later tests load components from scene JSON and let a trigger parent a crate to a moving
 * trolley. The shutdown test uses no fixture, because it creates and destroys the engine itself.
 */
#include "PhysicsFixture.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Tween.h"
#include "engine/io/Json.h"

namespace gw::test {
namespace {

TEST_F(PhysicsTest, BoxFallsAndRestsOnTheGround) {
    Ground();
    GameObject* box = DynamicBox("Crate", {0, 5, 0});
    // This is 25 steps of 0.02 s. An integrator that updates speed before position falls 9.81 *
    // 0.0004 * (1 + ... + 25) = 1.28 m instead of the ideal 1.23 m, and the 0.1 tolerance leaves
    // room for that.
    Run(0.5f);
    // Free fall for 0.5 s from 5 m: about 3.77 m, written back to the transform every step.
    EXPECT_NEAR(Y(box), 5.f - 0.5f * 9.81f * 0.25f, 0.1f);
    Run(3.f);
    EXPECT_NEAR(Y(box), 0.5f, 0.03f);
    EXPECT_LT(glm::length(box->GetComponent<Rigidbody>()->velocity()), 0.05f);
    // Resting flat, not tipped over.
    Vector3 up = box->transform()->up();
    // up.y is the cosine of the tilt, so 0.999 allows about 2.6 degrees.
    EXPECT_GT(up.y, 0.999f);
}

TEST_F(PhysicsTest, BoxesStackWithoutSinking) {
    Ground();
    GameObject* low = DynamicBox("Low", {0, 0.5f, 0});
    // Starts half a metre above its resting place, so it lands on the lower box with some speed
    // instead of being placed there.
    GameObject* high = DynamicBox("High", {0, 2.f, 0});
    Run(3.f);
    EXPECT_NEAR(Y(low), 0.5f, 0.03f);
    EXPECT_NEAR(Y(high), 1.5f, 0.05f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndTogglesBack) {
    Ground();
    GameObject* crate = DynamicBox("Crate", {0, 3, 0});
    auto* rb = crate->GetComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    Run(1.f);
    EXPECT_FLOAT_EQ(Y(crate), 3.f) << "a kinematic body does not fall";

    // Moved by a tween, the body goes with it: a ray finds it at its new place.
    tween::Move(crate->transform(), {4, 2, 0}, 0.5f);
    // Outlasts the 0.5 s tween by 0.2 s, so the checks see the final pose.
    Run(0.7f);
    EXPECT_NEAR(crate->transform()->position().x, 4.f, 1e-4f);
    RaycastHit hit;
    // The ray reaches down to y = -10 and would hit the ground if the body had stayed behind, so a
    // hit on the crate proves the collider moved. Its top is at 2 + 0.5 = 2.5.
    ASSERT_TRUE(Physics::Raycast({4, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.collider->gameObject(), crate);
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);

    // Dynamic again: it starts from rest at the tweened pose and falls onto the ground.
    rb->SetIsKinematic(false);
    // Read before any step: the speed of the tween, 4 m along x in half a second, must not carry
    // over into the dynamic body.
    EXPECT_LT(glm::length(rb->velocity()), 1e-4f);
    Run(2.f);
    EXPECT_NEAR(Y(crate), 0.5f, 0.03f);
    EXPECT_NEAR(crate->transform()->position().x, 4.f, 0.05f);

    // And kinematic once more in mid-air: it hangs where it was put.
    crate->transform()->SetPosition({4, 6, 0});
    Run(0.2f);
    float hangAt = Y(crate);
    // 0.2 s of falling covers about 0.2 m, so being below 5.9 shows the crate was really moving
    // before it is frozen.
    EXPECT_LT(hangAt, 5.9f);
    rb->SetIsKinematic(true);
    Run(1.f);
    EXPECT_FLOAT_EQ(Y(crate), hangAt);
    EXPECT_LT(glm::length(rb->velocity()), 1e-4f);
}

TEST_F(PhysicsTest, KinematicBodyPushesDynamicOnes) {
    Ground();
    GameObject* pusher = DynamicBox("Pusher", {-2, 0.5f, 0});
    pusher->GetComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* crate = DynamicBox("Crate", {0, 0.5f, 0});
    Run(0.5f);
    // 0.05 m per step is 2.5 m/s. The half-metre extents meet when the pusher's centre reaches x =
    // -1, so with the pusher at 0.95 a crate still in contact is centred near 1.95.
    for (int i = 0; i < 60; ++i) {
        pusher->transform()->SetPosition({-2 + i * 0.05f, 0.5f, 0});
        Step();
    }
    // The pusher ends at x = 0.95; the crate was shoved ahead of it.
    EXPECT_GT(crate->transform()->position().x, 1.6f);
}

TEST_F(PhysicsTest, ForceModesChangeVelocityByMassAndTime) {
    struct Case {
        ForceMode mode;
        float expected;  // vx after one step for a 2 kg body given 10 units along x
    };
    // Force and Impulse are divided by the mass, Force and Acceleration are multiplied by the step
    // time. For 10 units on 2 kg that gives 0.1, 0.2, 5 and 10 m/s, so a mix-up of two modes
    // cannot pass.
    const Case cases[] = {
        {ForceMode::Force, 10.f / 2.f * 0.02f},
        {ForceMode::Acceleration, 10.f * 0.02f},
        {ForceMode::Impulse, 10.f / 2.f},
        {ForceMode::VelocityChange, 10.f},
    };
    for (const Case& c : cases) {
        GameObject* go = DynamicBox("Body", {0, 50, 0});
        auto* rb = go->GetComponent<Rigidbody>();
        rb->SetMass(2);
        rb->SetUseGravity(false);
        rb->AddForce({10, 0, 0}, c.mode);
        Step();
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-3f) << static_cast<int>(c.mode);
        Step();
        // Continuous forces last one step; instant ones are not repeated.
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-3f) << static_cast<int>(c.mode);
        // The next case spawns its body at the same spot, so this one is destroyed and a step is
        // run before that.
        Destroy(go);
        Step();
    }
    GameObject* go = DynamicBox("Ragdoll part", {0, 50, 0});
    auto* rb = go->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetMass(4);
    rb->AddImpulse({0, 0, 10});
    Step();
    // 10 units of impulse on 4 kg give 2.5 m/s.
    EXPECT_NEAR(rb->velocity().z, 2.5f, 1e-3f);
}

TEST_F(PhysicsTest, GravityDragAndVelocitySettings) {
    GameObject* floating = DynamicBox("Floating", {0, 10, 0});
    floating->GetComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* braked = DynamicBox("Braked", {5, 10, 0});
    auto* brakedBody = braked->GetComponent<Rigidbody>();
    brakedBody->SetUseGravity(false);
    brakedBody->SetDrag(5);
    brakedBody->SetVelocity({10, 0, 0});
    // Fifty steps. The expected speed is 10 / 117.4 = 0.085 m/s, while an exact exponential decay
    // would give 0.067, which is outside the 0.01 tolerance. The check therefore pins down the
    // per-step drag formula.
    Run(1.f);
    EXPECT_FLOAT_EQ(Y(floating), 10.f);
    // Each step keeps 1 / (1 + 5 * 0.02) of the speed: 10 / 1.1^50 after a second.
    EXPECT_NEAR(brakedBody->velocity().x, 10.f / std::pow(1.1f, 50.f), 0.01f);
    // A body that has hung still for a second must start to fall as soon as gravity returns: 0.5 s
    // takes it about 1.2 m down, to roughly 8.8.
    floating->GetComponent<Rigidbody>()->SetUseGravity(true);
    Run(0.5f);
    EXPECT_LT(Y(floating), 9.f);
}

TEST_F(PhysicsTest, MovingADynamicBodyByHandTeleportsIt) {
    Ground();
    GameObject* crate = DynamicBox("Crate", {0, 0.5f, 0});
    Run(1.f);
    // The crate has settled at x = 0 by now. A write-back of the old pose would undo this edit,
    // and a speed derived from the jump would carry the crate past x = 10.
    crate->transform()->SetPosition({10, 3, 0});
    Run(2.f);
    EXPECT_NEAR(crate->transform()->position().x, 10.f, 0.02f);
    EXPECT_NEAR(Y(crate), 0.5f, 0.03f);
}

TEST_F(PhysicsTest, ChildCollidersBelongToTheParentBody) {
    Ground();
    GameObject* body = CreateObject("Ragdoll");
    body->transform()->SetPosition({0, 4, 0});
    GameObject* part = CreateObject("Part", body->transform());
    part->transform()->SetLocalPosition({0, -1, 0});
    auto* col = part->AddComponent<SphereCollider>();
    col->SetRadius(0.5f);
    // The body is added after the child's collider, so it has to take over a collider that already
    // exists. The check below comes before any step, so the link must be there at once.
    auto* rb = body->AddComponent<Rigidbody>();
    EXPECT_EQ(col->attachedRigidbody(), rb);
    Run(3.f);
    // The sphere hangs 1 m below the body's origin and rests on the ground.
    EXPECT_NEAR(part->transform()->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(Y(body), 1.5f, 0.05f);

    // Without its body the sphere stays put as static geometry.
    rb->SetEnabled(false);
    EXPECT_EQ(col->attachedRigidbody(), nullptr);
    Run(1.f);
    EXPECT_NEAR(part->transform()->position().y, 0.5f, 0.05f);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.collider, col);
}

TEST_F(PhysicsTest, SizeAndCentreEditsTakeEffect) {
    GameObject* box = Box("Box", {0, 0, 0}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    // No step is run between the collider setters and the rays, so the next query must already see
    // the new shape. The top goes from 0.5 to 1.5 with the height of 3, then to 2.5 with the
    // centre raised by 1.
    box->GetComponent<BoxCollider>()->SetSize({1, 3, 1});
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
    box->GetComponent<BoxCollider>()->SetCenter({0, 1, 0});
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
    // Doubling the scale gives a centre at 2 and a half height of 3, so the top is at 5. This edit
    // is made on the transform, not on the collider, and a step is run before the ray.
    box->transform()->SetLocalScale({1, 2, 1});
    Step();
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_NEAR(hit.point.y, 5.f, 1e-3f) << "scale doubles both the size and the centre offset";
}

TEST_F(PhysicsTest, MeshColliderHoldsBodiesAndRejectsBadIndices) {
    GameObject* floor = CreateObject("Floor");
    floor->transform()->SetPosition({0, 1, 0});
    auto* mesh = floor->AddComponent<MeshCollider>();
    std::vector<Vector3> v = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    // Index 7 is out of range for four vertices. The call must fail as a whole: the valid indices
    // 0 and 1 leave no triangle behind.
    EXPECT_FALSE(mesh->SetMesh(v, {0, 1, 7}));
    EXPECT_EQ(mesh->triangleCount(), 0);
    // Both triangles are wound so that their normals point up, towards the ball. They share the
    // diagonal x = z, and the ball at (1, 4, 1) comes down right on that edge. There is no other
    // ground to catch it.
    ASSERT_TRUE(mesh->SetMesh(v, {0, 2, 1, 0, 3, 2}));
    GameObject* ball = CreateObject("Ball");
    ball->transform()->SetPosition({1, 4, 1});
    ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
    ball->AddComponent<Rigidbody>();
    Run(3.f);
    EXPECT_NEAR(Y(ball), 1.25f, 0.03f);
}

TEST_F(PhysicsTest, LeavingObjectsAreRemovedFromTheWorld) {
    Ground();
    GameObject* a = DynamicBox("A", {0, 2, 0});
    GameObject* b = DynamicBox("B", {3, 2, 0});
    Step();
    // The ground counts as a collider and an object but not as a body, hence 3, 2 and 3.
    EXPECT_EQ(world().colliderCount(), 3);
    EXPECT_EQ(world().bodyCount(), 2);
    EXPECT_EQ(world().objectCount(), 3);
    a->SetActive(false);
    Destroy(b);
    Step();
    EXPECT_EQ(world().colliderCount(), 1);
    EXPECT_EQ(world().bodyCount(), 0);
    EXPECT_EQ(world().objectCount(), 1);
    a->SetActive(true);
    // Checked without a step: reactivating puts the object back at once, while the removals above
    // are checked after one. The destroyed one does not return, so the count is 2.
    EXPECT_EQ(world().objectCount(), 2);
    Run(2.f);
    EXPECT_NEAR(Y(a), 0.5f, 0.03f);
}

TEST(PhysicsShutdown, EngineWithBodiesShutsDownCleanly) {
    // The world outlives the scene's objects during shutdown; nothing may dangle either way.
    for (int round = 0; round < 2; ++round) {
        // Declared inside the loop so that its destructor runs at the end of each round, with the
        // objects still alive. The second round shows that a new engine can start after the first
        // is gone.
        Engine engine;
        GameObject* ground = CreateObject("Ground");
        ground->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
        GameObject* crate = CreateObject("Crate");
        crate->transform()->SetPosition({0, 3, 0});
        crate->AddComponent<BoxCollider>();
        crate->AddComponent<Rigidbody>();
        GameObject* sensor = CreateObject("Sensor");
        sensor->AddComponent<BoxCollider>()->SetIsTrigger(true);
        // Keeps this trigger out of the normal scene unload, so shutdown also has to deal with an
        // object held outside the scene.
        SceneManager::DontDestroyOnLoad(sensor);
        for (int i = 0; i < 30; ++i) engine.Step(0.02f);
    }
    // There is no value to compare: the test passes if both shutdowns return.
    SUCCEED();
}

}  // namespace
}  // namespace gw::test

namespace gw::test {
namespace {

TEST_F(PhysicsTest, StaticGeometryMovedByCodeCarriesWhatRestsOnIt) {
    Ground();
    GameObject* lift = Box("Lift", {0, 0.25f, 0}, {3, 0.5f, 3});
    GameObject* crate = DynamicBox("Crate", {0, 1.5f, 0});
    Run(4.f);
    // Sleep is the precondition for what follows. An awake crate would be carried even if moving
    // static geometry failed to wake the bodies on it.
    ASSERT_TRUE(crate->GetComponent<Rigidbody>()->IsSleeping()) << "settled and asleep";
    ASSERT_NEAR(Y(crate), 1.f, 0.03f);
    for (int i = 0; i < 100; ++i) {  // the lift rises 2 m in 2 s
        lift->transform()->Translate({0, 0.02f, 0}, true);
        Step();
    }
    Run(0.5f);
    EXPECT_NEAR(Y(crate), 3.f, 0.05f) << "woken and carried up, not left inside the lift";
}

TEST_F(PhysicsTest, ReparentingMovesAColliderIntoABody) {
    Ground();
    GameObject* cart = DynamicBox("Cart", {0, 0.5f, 0});
    GameObject* rail = Box("Rail", {5, 3, 0}, {0.2f, 0.2f, 2});
    Step();
    EXPECT_EQ(rail->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    // The rail has a collider but no body of its own, so its body comes from its parent and must
    // be looked up anew when the parent changes.
    rail->transform()->SetParent(cart->transform(), true);
    Step();
    EXPECT_EQ(rail->GetComponent<BoxCollider>()->attachedRigidbody(),
              cart->GetComponent<Rigidbody>());
    rail->transform()->SetParent(nullptr, true);
    Step();
    EXPECT_EQ(rail->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, ComponentsLoadFromSceneFiles) {
    const char* text = R"({"objects":[
        {"name":"Ground","position":[0,-0.5,0],"components":[{"type":"BoxCollider","size":[20,1,20],"material":"Rock"}]},
        {"name":"Crate","position":[0,3,0],"layer":4,"components":[
            {"type":"BoxCollider","size":[1,1,1],"material":"Wood"},
            {"type":"Rigidbody","mass":2.5,"drag":0.1,"useGravity":true,"isKinematic":false}]},
        {"name":"Area","tag":"CheckPoint","position":[5,1,0],"components":[
            {"type":"BoxCollider","isTrigger":true,"size":[2,2,2]}]},
        {"name":"Post","position":[-5,0,0],"components":[
            {"type":"CapsuleCollider","radius":0.2,"height":3,"direction":1},
            {"type":"SphereCollider","radius":0.4,"center":[0,2,0]}]},
        {"name":"Player","position":[0,0,5],"components":[
            {"type":"CharacterController","radius":0.3,"height":1.8,"center":[0,0.9,0],
             "stepOffset":0.25,"slopeLimit":40,"skinWidth":0.01}]}
    ]})";
    std::string error;
    ASSERT_TRUE(LoadSceneJson(Json::parse(text), "inline", *SceneManager::GetActiveScene(), error))
        << error;
    GameObject* crate = SceneManager::Find("Crate");
    auto* rb = crate->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(rb->mass(), 2.5f);
    EXPECT_EQ(crate->GetComponent<BoxCollider>()->material(), "Wood");
    auto* cc = SceneManager::Find("Player")->GetComponent<CharacterController>();
    EXPECT_FLOAT_EQ(cc->stepOffset(), 0.25f);
    EXPECT_FLOAT_EQ(cc->slopeLimit(), 40.f);
    Run(2.f);
    EXPECT_NEAR(Y(crate), 0.5f, 0.03f);
    RaycastHit hit;
    // The area is a trigger, so the query asks for triggers explicitly.
    ASSERT_TRUE(
        Physics::Raycast({5, 5, 0}, {0, -1, 0}, 10, hit, kAllLayers, QueryTriggers::Collide));
    EXPECT_TRUE(hit.collider->isTrigger());
    EXPECT_TRUE(hit.collider->gameObject()->CompareTag("CheckPoint"));
    ASSERT_TRUE(Physics::Raycast({-5, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.collider->shape(), ColliderShape::Sphere);
    // The sphere is centred 2 m up with radius 0.4, so its top at 2.4 is met before the capsule on
    // the same object, which reaches no higher than 1.5.
    EXPECT_NEAR(hit.point.y, 2.4f, 1e-3f);
}

}  // namespace
}  // namespace gw::test

namespace gw::test {
namespace {

// Parents whatever body enters it, as the trolley's cart area does with crates.
class CartArea : public Component {
    GW_COMPONENT(CartArea)
public:
    int loaded = 0;
    int unloaded = 0;
    void OnTriggerEnter(Collider* other) override {
        // Static colliders have no body and are skipped. The body's own transform is parented, not
        // the collider's, so a body with child colliders moves as a whole.
        if (Rigidbody* rb = other->attachedRigidbody()) {
            rb->transform()->SetParent(transform(), true);
            ++loaded;
        }
    }
    void OnTriggerExit(Collider* other) override {
        if (Rigidbody* rb = other->attachedRigidbody()) {
            rb->transform()->SetParent(nullptr, true);
            ++unloaded;
        }
    }
};

TEST_F(PhysicsTest, CratesRideADrivenTrolley) {
    Ground();
    GameObject* trolley = CreateObject("Trolley");
    auto* cc = trolley->AddComponent<CharacterController>();
    cc->SetRadius(0.4f);
    cc->SetHeight(0.8f);
    cc->SetCenter({0, 0.4f, 0});
    GameObject* bed = CreateObject("Bed", trolley->transform());
    bed->transform()->SetLocalPosition({0, 0.9f, 0});
    bed->AddComponent<BoxCollider>()->SetSize({1.6f, 0.2f, 2.f});
    GameObject* area = CreateObject("CartArea", trolley->transform());
    // The area spans y = 1 to 2, starting at the bed's top face. The crate is dropped from above
    // it, at 2.5, so it enters while falling, and at rest it fills 1 to 1.5 and stays inside.
    area->transform()->SetLocalPosition({0, 1.5f, 0});
    auto* areaBox = area->AddComponent<BoxCollider>();
    areaBox->SetSize({1.6f, 1.f, 2.f});
    areaBox->SetIsTrigger(true);
    auto* cart = area->AddComponent<CartArea>();

    GameObject* crate = DynamicBox("Crate", {0, 2.5f, 0}, 0.5f);
    Run(2.f);
    ASSERT_EQ(cart->loaded, 1);
    ASSERT_NEAR(Y(crate), 1.25f, 0.03f) << "resting on the bed";
    for (int i = 0; i < 100; ++i) {  // drive 6 m along z at the trolley's 3 m/s
        // The small downward part presses the controller onto the ground while it drives.
        cc->Move({0, -0.04f, 0.06f});
        Step();
    }
    EXPECT_NEAR(trolley->transform()->position().z, 6.f, 0.05f);
    EXPECT_NEAR(crate->transform()->position().z, 6.f, 0.1f) << "carried along";
    EXPECT_NEAR(Y(crate), 1.25f, 0.05f);
    // An exit during the drive would unparent the crate, so zero shows that it stayed in the area
    // the whole way.
    EXPECT_EQ(cart->unloaded, 0);
}

}  // namespace
}  // namespace gw::test
