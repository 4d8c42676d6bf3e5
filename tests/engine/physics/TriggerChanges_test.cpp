// A trigger's contacts follow every change that can make two shapes touch, also when only
// one side changes and their bounding boxes overlapped all along (the pass keeps the last
// verdict of a pair whose two sides held still).
#include "PhysicsFixture.h"

namespace gw::test {
namespace {

// The sensor spans x and z from -1 to 1. Each guest starts next to its corner at (1, 1): inside
// the sensor's bounding box but clear of the box itself.
struct Pair {
    GameObject* sensor = nullptr;
    GameObject* guest = nullptr;  // the object with the body
    GameObject* guestShape = nullptr;
};

struct Case {
    const char* name;
    bool childShape;  // the guest's collider hangs below its body
    bool longBox;     // a 0.2 x 0.2 x 1.2 box lying across the diagonal, instead of a ball
    std::function<void(Pair&, bool touch)> change;
};

struct TriggerChangeTest : PhysicsTest, ::testing::WithParamInterface<Case> {
    Pair Build(const Case& c) {
        Pair s;
        s.sensor = Box("Sensor", {0, 1, 0}, {2, 2, 2});
        s.sensor->GetComponent<BoxCollider>()->SetIsTrigger(true);
        s.sensor->AddComponent<TriggerLog>();
        const Vector3 at = c.longBox ? Vector3(1.25f, 1, 1.25f) : Vector3(1.2f, 1, 1.2f);
        s.guest = CreateObject("Guest");
        s.guest->transform()->SetPosition(at);
        s.guest->AddComponent<Rigidbody>()->SetIsKinematic(true);
        s.guestShape = s.guest;
        if (c.childShape) {
            s.guestShape = CreateObject("GuestShape", s.guest->transform());
            s.guestShape->transform()->SetLocalPosition(Vector3(0));
        }
        if (c.longBox) {
            s.guestShape->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 1.2f});
            // Long side across the line to the corner: 0.25 m short of it.
            s.guest->transform()->SetRotation(math::Euler({0, -45, 0}));
        } else {
            s.guestShape->AddComponent<SphereCollider>()->SetRadius(0.25f);
        }
        return s;
    }
};

TEST_P(TriggerChangeTest, EntersAndLeavesWhenOnlyOneSideChanges) {
    const Case& c = GetParam();
    Pair s = Build(c);
    auto* log = s.sensor->GetComponent<TriggerLog>();
    const std::string in = "+" + s.guestShape->name, out = "-" + s.guestShape->name;
    Step(3);
    ASSERT_TRUE(log->events.empty()) << "touching before the change";
    c.change(s, true);
    Step(2);
    EXPECT_EQ(log->events, (std::vector<std::string>{in}));
    Step(3);  // held still in contact: no news
    EXPECT_EQ(log->events.size(), 1u);
    c.change(s, false);
    Step(2);
    EXPECT_EQ(log->events, (std::vector<std::string>{in, out}));
    EXPECT_EQ(world().triggerPairCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TriggerChangeTest,
    ::testing::Values(
        Case{"SensorMoves", false, false,
             [](Pair& s, bool touch) {
                 s.sensor->transform()->SetPosition(touch ? Vector3(0.1f, 1, 0.1f)
                                                          : Vector3(0, 1, 0));
             }},
        Case{"SensorGrows", false, false,
             [](Pair& s, bool touch) {
                 s.sensor->GetComponent<BoxCollider>()->SetSize(Vector3(touch ? 2.3f : 2.f));
             }},
        Case{"ShapeMovesOnItsBody", true, false,
             [](Pair& s, bool touch) {
                 s.guestShape->transform()->SetLocalPosition(touch ? Vector3(-0.1f, 0, -0.1f)
                                                                   : Vector3(0));
             }},
        Case{"GuestTurns", false, true,
             [](Pair& s, bool touch) {
                 // Long side along the line to the corner: it reaches in.
                 s.guest->transform()->SetRotation(math::Euler({0, touch ? 45.f : -45.f, 0}));
             }}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gw::test
