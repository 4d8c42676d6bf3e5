// Doors and gates: the automatic sensor with several walkers, the swing side, the call after
// the movement, and walkers that leave oddly.
#include "PlayerFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/player/AutoDoorSensor.h"
#include "game/player/DoorGroup.h"
#include "game/player/DoorLeaf.h"
#include "game/survivors/PlayerZoneTrigger.h"

namespace gw::testing {
namespace {

class Doors : public PlayerFixture {
protected:
    GameObject* Door(const char* prefab, const Vector3& at = {0, 0, 0}) {
        GameObject* door = Instantiate(prefab);
        EXPECT_NE(door, nullptr) << prefab;
        door->transform()->SetPosition(at);
        group = door->GetComponent<DoorGroup>();
        sensor = door->transform()->Find("Sensor")->gameObject()->GetComponent<AutoDoorSensor>();
        return door;
    }
    /// Something that walks through triggers the way the player's zone trigger does.
    GameObject* Walker(const std::string& name, const Vector3& at) {
        GameObject* go = CreateObject(name);
        go->transform()->SetPosition(at);
        auto* body = go->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        auto* capsule = go->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.3f);
        capsule->SetHeight(1.8f);
        capsule->SetCenter({0, 0.9f, 0});
        capsule->SetIsTrigger(true);
        go->AddComponent<PlayerZoneTrigger>();
        return go;
    }
    DoorLeaf* Leaf(GameObject* door, const char* path) {
        return door->transform()->Find(path)->gameObject()->GetComponent<DoorLeaf>();
    }

    DoorGroup* group = nullptr;
    AutoDoorSensor* sensor = nullptr;
};

// Two walkers pass one after the other: the door opens once, for the first, and closes only
// when the second has left.
TEST_F(Doors, AnAutomaticDoorOpensOnceForTwoWalkers) {
    Floor();
    GameObject* door = Door("prefabs/DoorSliding.json");
    GameObject* first = Walker("First", {0, 0, -6});
    GameObject* second = Walker("Second", {0, 0, -6});
    DoorLeaf* left = Leaf(door, "LeafLeft");
    const Vector3 closed = left->transform()->localPosition();
    int opens = 0, closes = 0;
    bool wasOpen = group->isOpen;
    float firstLeft = -1.f, secondLeft = -1.f, closedAt = -1.f;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        const float t = frame * kFrame;
        // 4 m/s through the 5 m deep sensor; the second starts 1 s later.
        first->transform()->SetPosition({0, 0, -6 + 4 * t});
        second->transform()->SetPosition({0, 0, -6 + 4 * std::max(0.f, t - 1.f)});
        Frames(1);
        if (group->isOpen != wasOpen) {
            (group->isOpen ? opens : closes)++;
            if (!group->isOpen) closedAt = t;
            wasOpen = group->isOpen;
        }
        if (firstLeft < 0 && first->transform()->position().z > 3.f) firstLeft = t;
        if (secondLeft < 0 && second->transform()->position().z > 3.f) secondLeft = t;
        if (frame == 60 * 2) {
            EXPECT_GT(glm::length(left->transform()->localPosition() - closed), 1.f) << "slid open";
        }
    }
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(closes, 1);
    EXPECT_GT(closedAt, secondLeft - 0.1f) << "not before the second walker is out";
    EXPECT_GT(closedAt, firstLeft + 0.5f);
    EXPECT_EQ(sensor->InsideCount(), 0);
    Run(2.f);
    EXPECT_LT(glm::length(left->transform()->localPosition() - closed), 1e-3f);
}

// A swinging leaf opens away from the side point nearest to the opener (the first of two at
// equal distance) and closes to the closed pose of that side.
TEST_F(Doors, SwingSideFollowsTheNearestSidePoint) {
    Floor();
    GameObject* door = Door("prefabs/DoorSwinging.json", {2, 0, 3});
    DoorLeaf* hinge = Leaf(door, "Hinge");
    hinge->closedPoses = {{0, 0, 0}, {0, 10, 0}};
    struct Case {
        Vector3 opener;  // relative to the door
        int side;
        float openYaw, closedYaw;
    };
    const Case cases[] = {
        {{0, 1, -3}, 0, -95, 0},
        {{0.3f, 1, 2}, 1, 95, 10},
        {{4, 1, 0}, 0, -95, 0},
        {{-1, 0, 0.2f}, 1, 95, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.opener.x << "," << c.opener.z);
        group->Open(door->transform()->position() + c.opener);
        EXPECT_EQ(hinge->side, c.side);
        EXPECT_TRUE(hinge->moving);
        Run(hinge->openTime + 0.05f);
        EXPECT_FALSE(hinge->moving);
        EXPECT_NEAR(math::WrapAngle(hinge->transform()->localEulerAngles().y), c.openYaw, 0.01f);
        group->Close();
        Run(hinge->closeTime + 0.05f);
        EXPECT_NEAR(math::WrapAngle(hinge->transform()->localEulerAngles().y), c.closedYaw, 0.01f);
    }
    EXPECT_EQ(hinge->NearestSide({0, 0, 0}), 0) << "without a nearer one, the first";
}

// The call given to Open or Close runs once, 0.1 s after the last leaf has stopped; a second
// movement started midway replaces the first.
TEST_F(Doors, TheActionRunsOnceAfterTheMovement) {
    Floor();
    GameObject* door = Door("prefabs/DoorSliding.json");
    DoorLeaf* right = Leaf(door, "LeafRight");
    int calls = 0;
    group->Open({0, 0, -3}, [&] { ++calls; });
    Run(right->openTime + DoorLeaf::kActionDelay - 0.05f);
    EXPECT_EQ(calls, 0);
    Run(0.1f);
    EXPECT_EQ(calls, 1);
    Run(1.f);
    EXPECT_EQ(calls, 1);

    int closeCalls = 0;
    group->Close([&] { ++closeCalls; });
    Run(0.3f);
    group->Open({0, 0, 3}, [&] { ++calls; });  // someone came back
    Run(2.f);
    EXPECT_EQ(closeCalls, 0) << "the closing never finished";
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(group->isOpen);
}

// A walker that leaves without ever having come in changes nothing; one destroyed inside
// (it never sends its leave) does not hold the door open.
TEST_F(Doors, OddWalkersDoNotConfuseTheSensor) {
    Floor();
    Door("prefabs/DoorSliding.json");
    GameObject* stranger = Walker("Stranger", {10, 0, 10});
    GameObject* walker = Walker("Walker", {0, 0, 0});
    Frames(2);
    ASSERT_TRUE(group->isOpen);
    sensor->Release(stranger->GetComponent<Collider>());
    EXPECT_TRUE(group->isOpen);
    EXPECT_EQ(sensor->InsideCount(), 1);
    sensor->Interact(walker->GetComponent<Collider>());
    EXPECT_EQ(sensor->InsideCount(), 1) << "already inside";
    Destroy(walker);
    Frames(2);
    EXPECT_FALSE(group->isOpen);
    EXPECT_EQ(sensor->InsideCount(), 0);
}

// A sensor whose autoOpen is cleared lets the player walk into a closed door; the survivors'
// own trigger (which does not ask) still opens it.
TEST_F(Doors, ASurvivorsOnlyDoorStaysShutForThePlayer) {
    Floor();
    Door("prefabs/DoorSlidingSurvivorsOnly.json", {0, 0, 4});
    ASSERT_FALSE(sensor->autoOpen);
    SpawnPlayer();
    Settle();
    Stick(0, 1);
    Run(2.f);
    EXPECT_FALSE(group->isOpen);
    EXPECT_LT(Pos().z, 4.f) << "the closed leaves stop the player";
    Stick(0, 0);
    GameObject* survivor = CreateObject("SurvivorTrigger");
    auto* body = survivor->AddComponent<CapsuleCollider>();
    sensor->Interact(body);
    EXPECT_TRUE(group->isOpen);
    sensor->Release(body);
    EXPECT_FALSE(group->isOpen);
}

}  // namespace
}  // namespace gw::testing
