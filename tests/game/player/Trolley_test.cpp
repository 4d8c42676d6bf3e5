// The supply trolley: taking its seat and leaving it, steering, the crates on its bed,
// unloading into storage areas by kind, the day-3 lesson and the doors it opens.
#include "PlayerFixture.h"
#include "game/base/SupplyArea.h"
#include "game/player/AutoDoorSensor.h"
#include "game/player/DoorGroup.h"
#include "game/player/SupplyTrolley.h"

namespace gw::testing {
namespace {

class TrolleyTest : public PlayerFixture {
protected:
    SupplyTrolley* SpawnTrolley(const Vector3& at = {0, 0, 4}) {
        GameObject* go = Instantiate("prefabs/Trolley.json");
        EXPECT_NE(go, nullptr);
        if (!go) return nullptr;
        go->transform()->SetPosition(at);
        trolley = go->GetComponent<SupplyTrolley>();
        cargo = go->transform()->Find("CargoArea")->gameObject()->GetComponent<Collider>();
        Frames(2);
        return trolley;
    }
    /// A crate dropped onto the bed.
    SupplyItem* Load(const std::string& name, SupplyKind kind, float across = 0.f,
                     float along = 0.f) {
        return Crate(name, trolley->transform()->TransformPoint({across, 1.6f, along}), kind);
    }
    SupplyArea* StorageArea(const std::string& name, int kind, const Vector3& at,
                            const Vector3& size) {
        GameObject* go = Area(name, "BaseArea", at, size);
        auto* area = go->AddComponent<SupplyArea>();
        area->areaKind = kind;
        return area;
    }
    void Drive(float x, float y) {
        In().SetAxis("CartHor", x);
        In().SetAxis("CartVer", y);
    }
    float Heading() { return trolley->transform()->eulerAngles().y; }
    bool Inside(const GameObject* box, const Vector3& p) {
        const Vector3 local = box->transform()->InverseTransformPoint(p);
        const Vector3 half = box->GetComponent<BoxCollider>()->size() * 0.5f;
        return std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y &&
               std::fabs(local.z) <= half.z;
    }

    SupplyTrolley* trolley = nullptr;
    Collider* cargo = nullptr;
};

// Taking the trolley seats the player behind it (control off); the release button walks it
// to the exit point and gives control back, and the trolley is parked again.
TEST_F(TrolleyTest, TakingTheSeatAndLeavingIt) {
    Floor(true);
    BuildNav();
    SpawnPlayer();
    Settle();
    SpawnTrolley();
    ASSERT_TRUE(trolley->CanInteract());
    auto r = Command("interact", {"SupplyTrolley"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(trolley->driven);
    EXPECT_TRUE(interactor->IsDriving());
    EXPECT_FALSE(player->ControlEnabled());
    EXPECT_FALSE(trolley->CanInteract()) << "someone is driving";
    EXPECT_EQ(player->transform()->parent(), trolley->seat.Get());
    Run(2.f);
    EXPECT_LT(glm::length(player->transform()->localPosition()), 1e-4f);
    EXPECT_LT(std::fabs(math::WrapAngle(player->CameraHolder()->localEulerAngles().x)), 1e-3f);

    // Driving moves the player along.
    Drive(0, 1);
    Run(1.f);
    Drive(0, 0);
    Frames(2);
    EXPECT_GT(trolley->transform()->position().z, 6.5f);
    EXPECT_LT(math::Distance(Pos(), trolley->seat->position()), 1e-3f);

    In().Press("releaseButton");
    Frames(1);
    EXPECT_FALSE(interactor->IsDriving());
    EXPECT_EQ(player->transform()->parent(), nullptr);
    EXPECT_FALSE(player->ControlEnabled()) << "still walking off the seat";
    Run(1.f);
    EXPECT_TRUE(player->ControlEnabled());
    EXPECT_FALSE(trolley->driven);
    EXPECT_LT(math::Distance(Pos(), trolley->exitPoint->position()), 0.05f);
    Stick(0, 1);
    Run(0.5f);
    EXPECT_GT(glm::length(player->Velocity()), 1.f) << "walking again";
}

// Steering turns only with throttle, and backwards it turns the other way, as a car does.
TEST_F(TrolleyTest, ReversingInvertsTheSteering) {
    Floor();
    SpawnPlayer();
    Settle();
    SpawnTrolley({0, 0, 6});
    trolley->Interact(nullptr);
    Run(2.f);
    struct Case {
        float steer, throttle;
        int turn;  // sign of the heading change
    };
    const Case cases[] = {{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, 0, 0}, {0, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.steer << " " << c.throttle);
        const float before = Heading();
        const Vector3 from = trolley->transform()->position();
        Drive(c.steer, c.throttle);
        Run(0.5f);
        Drive(0, 0);
        Frames(2);
        const float turned = math::WrapAngle(Heading() - before);
        EXPECT_NEAR(turned, c.turn * trolley->turnSpeed * 0.5f, c.turn == 0 ? 1e-3f : 1.f);
        const float moved = glm::length(Flat(trolley->transform()->position() - from));
        EXPECT_NEAR(moved, std::fabs(c.throttle) * trolley->driveSpeed * 0.5f, 0.15f);
    }
}

// A crate on the bed is carried along and counted once, however often it enters the cargo
// trigger; lifted off it is no longer aboard.
TEST_F(TrolleyTest, ACrateIsLoadedOnce) {
    Floor();
    SpawnPlayer();
    Settle();
    SpawnTrolley({0, 0, 6});
    SupplyItem* crate = Load("Crate", SupplyKind::Fuel);
    Run(1.5f);
    ASSERT_EQ(trolley->LoadedCount(), 1);
    EXPECT_TRUE(trolley->Holds(crate));
    EXPECT_EQ(crate->transform()->parent(), cargo->transform());
    crate->OnTriggerEnter(cargo);
    trolley->AddItem(crate);
    EXPECT_EQ(trolley->LoadedCount(), 1);

    EXPECT_TRUE(crate->body->isKinematic()) << "held on its place of the bed";
    const Vector3 onBed =
        trolley->transform()->InverseTransformPoint(crate->transform()->position());
    trolley->Interact(nullptr);
    Run(2.f);
    Drive(0, 1);
    Run(1.f);
    Drive(0, 0);
    Frames(2);
    EXPECT_GT(trolley->transform()->position().z, 7.5f);
    EXPECT_LT(
        math::Distance(trolley->transform()->InverseTransformPoint(crate->transform()->position()),
                       onBed),
        0.01f)
        << "rides along in its place";
    EXPECT_TRUE(trolley->Holds(crate));

    crate->transform()->SetPosition(trolley->transform()->position() + Vector3(4, 0.3f, 0));
    Run(0.3f);
    EXPECT_FALSE(trolley->Holds(crate));
    EXPECT_EQ(crate->transform()->parent(), nullptr);
}

// Driving into a storage area sends over the crates of the area's kind only; the rest stay
// aboard.
TEST_F(TrolleyTest, UnloadingLeavesOtherKindsAboard) {
    Floor(true);
    BuildNav();
    SpawnPlayer();
    Settle();
    SpawnTrolley({0, 0, 4});
    // The crates to unload stand in front: they hop forward over the front rail.
    SupplyItem* provisions = Load("Provisions", SupplyKind::Provisions, -0.3f, 0.4f);
    SupplyItem* medkits = Load("Medkits", SupplyKind::Medkits, 0.3f, -0.4f);
    SupplyItem* fuel = Load("Fuel", SupplyKind::Fuel, -0.3f, -0.4f);
    SupplyItem* moreProvisions = Load("MoreProvisions", SupplyKind::Provisions, 0.3f, 0.4f);
    Run(1.5f);
    ASSERT_EQ(trolley->LoadedCount(), 4);
    SupplyArea* area = StorageArea("ProvisionStore", 1, {0, 1, 14}, {6, 2, 6});
    ASSERT_TRUE(Command("interact", {"SupplyTrolley"}).ok);
    Run(1.5f);
    auto r = Command("drive", {"ProvisionStore"});
    ASSERT_TRUE(r.ok) << r.error;
    Run(2.5f);
    EXPECT_FALSE(trolley->Holds(provisions));
    EXPECT_FALSE(trolley->Holds(moreProvisions));
    EXPECT_TRUE(trolley->Holds(medkits));
    EXPECT_TRUE(trolley->Holds(fuel));
    EXPECT_EQ(trolley->LoadedCount(), 2);
    for (SupplyItem* crate : {provisions, moreProvisions}) {
        EXPECT_TRUE(Inside(area->gameObject(), crate->transform()->position()))
            << crate->gameObject()->name;
        EXPECT_EQ(crate->transform()->parent(), nullptr);
        EXPECT_TRUE(area->Holds(crate));
        EXPECT_TRUE(crate->body->isKinematic()) << "held on its place in the store";
    }
    EXPECT_EQ(medkits->transform()->parent(), cargo->transform());
}

// Mixed loads of two, three and five of each driven through a provision store and then a fuel
// store: every crate reaches the store of its kind, each counted once and held on a place of
// its own there. (Five and five are driven through the real base in
// tests/app/SupplyRun_test.cpp too.)
class TrolleyLoadTest : public TrolleyTest, public ::testing::WithParamInterface<int> {};

TEST_P(TrolleyLoadTest, MixedLoadsAllReachTheirStores) {
    {
        const int n = GetParam();
        Floor(true);
        BuildNav();
        SpawnPlayer();
        Settle();
        SpawnTrolley({0, 0, 4});
        // The game's own crates, whose origin is their bottom as the bed's places expect. (A
        // box centred on its origin sinks a quarter metre into the bed: from three crates a
        // side on, the row ahead of the trolley's centre stands in its own capsule's way and
        // the trolley cannot drive forward.)
        std::vector<SupplyItem*> crates;
        for (int i = 0; i < 2 * n; ++i) {
            GameObject* go =
                Instantiate(i % 2 ? "prefabs/CrateFuel.json" : "prefabs/CrateProvisions.json");
            ASSERT_NE(go, nullptr);
            go->transform()->SetPosition({4, 0.3f, 2.f * static_cast<float>(i)});
            SupplyItem* crate = go->GetComponent<SupplyItem>();
            trolley->AddItem(crate);
            crates.push_back(crate);
        }
        Run(0.5f);
        ASSERT_EQ(trolley->LoadedCount(), 2 * n);
        for (SupplyItem* crate : crates)
            EXPECT_TRUE(
                Inside(cargo->gameObject(), crate->transform()->position() + Vector3(0, 0.2f, 0)));
        SupplyArea* provisions = StorageArea("ProvisionStore", 1, {0, 1, 14}, {3.4f, 2, 2.6f});
        SupplyArea* fuel = StorageArea("FuelStore", 0, {-8, 1, 22}, {3.4f, 2, 2.6f});
        trolley->Interact(nullptr);  // the view would meet the crates piled on it
        Run(1.5f);
        for (const char* store : {"ProvisionStore", "FuelStore"}) {
            auto r = Command("drive", {store});
            ASSERT_TRUE(r.ok) << store << ": " << r.error;
            Run(2.5f);
        }
        EXPECT_EQ(trolley->LoadedCount(), 0);
        EXPECT_EQ(provisions->Count(), n);
        EXPECT_EQ(fuel->Count(), n);
        for (SupplyItem* crate : crates) {
            SupplyArea* own = crate->kind == SupplyKind::Fuel ? fuel : provisions;
            EXPECT_TRUE(own->Holds(crate)) << crate->gameObject()->name;
            EXPECT_TRUE(
                Inside(own->gameObject(), crate->transform()->position() + Vector3(0, 0.2f, 0)))
                << crate->gameObject()->name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Loads, TrolleyLoadTest, ::testing::Values(2, 3, 5));

// drive steers as a stick would, reversing where the goal lies behind, and gives up after
// a minute of game time when the goal cannot be reached.
TEST_F(TrolleyTest, DriveSteersToAreasAnywhereAndGivesUpWhenBlocked) {
    Floor();
    SpawnPlayer();
    Settle();
    SpawnTrolley({0, 0, 3});
    trolley->Interact(nullptr);
    Run(1.5f);
    const Vector3 goals[] = {{-6, 1, 12}, {9, 1, 4}, {0, 1, -8}, {-10, 1, -2}};
    for (int i = 0; i < 4; ++i) {
        const std::string name = "Goal" + std::to_string(i);
        GameObject* goal = Area(name, "Untagged", goals[i], {3, 2, 3});
        auto r = Command("drive", {name});
        ASSERT_TRUE(r.ok) << name << ": " << r.error;
        EXPECT_TRUE(Inside(goal, trolley->transform()->position() + Vector3(0, 1, 0)))
            << name << " " << r.value.dump();
        EXPECT_LT(r.value["time"].get<float>(), 20.f) << name;
        Destroy(goal);
        Frames(1);
    }
    // Walled in: the goal is out of reach.
    const Vector3 at = trolley->transform()->position();
    for (int side = 0; side < 4; ++side) {
        const float a = side * math::kPi / 2;
        Block("Pen" + std::to_string(side), at + Vector3(3.5f * std::sin(a), 1, 3.5f * std::cos(a)),
              side % 2 ? Vector3(0.3f, 2, 7.3f) : Vector3(7.3f, 2, 0.3f));
    }
    Area("Outside", "Untagged", at + Vector3(0, 1, 12), {3, 2, 3});
    const float start = Time::time();
    auto r = Command("drive", {"Outside"});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "the trolley did not reach Outside in 60 s");
    EXPECT_NEAR(Time::time() - start, 60.f, 0.2f);
}

// On day 3 the trolley and the crates wait for the lesson (even when nobody drives), and the
// trolley moves the lesson on: ten crates aboard, taking the seat, both stores visited.
TEST_F(TrolleyTest, DayThreeLessonGatesAndSteps) {
    Floor();
    SpawnPlayer();
    Settle();
    SpawnTrolley({0, 0, 6});
    SupplyItem* crate = Crate("Loose", {5, 0.3f, 0});
    struct Gate {
        int day, step;
        bool driven, carried;
        bool trolley, crate;
    };
    const Gate gates[] = {
        {3, 5, false, false, false, false}, {3, 6, false, false, true, false},
        {3, 6, true, false, true, false},   {3, 8, false, false, true, false},
        {3, 9, false, true, true, true},    {4, 0, false, false, true, true},
        {4, 0, true, true, false, false},
    };
    for (const Gate& g : gates) {
        SCOPED_TRACE(::testing::Message() << "day " << g.day << " step " << g.step);
        SetDay(g.day, g.step);
        trolley->driven = g.driven;
        crate->free = !g.carried;
        EXPECT_EQ(trolley->CanInteract(), g.trolley);
        EXPECT_EQ(crate->CanInteract(), g.crate);
    }
    trolley->driven = false;
    crate->free = true;

    SetDay(3, 5);
    std::vector<SupplyItem*> crates;
    for (int i = 0; i < SupplyTrolley::kTutorialLoad; ++i) {
        EXPECT_EQ(days->TutorialStep(), 5);
        crates.push_back(Crate("Stock" + std::to_string(i), {10.f + i, 0.3f, 0}));
        trolley->AddItem(crates.back());
    }
    EXPECT_EQ(days->TutorialStep(), 6);
    trolley->Interact(nullptr);
    EXPECT_EQ(days->TutorialStep(), 7);

    struct Visit {
        std::vector<int> areas;
        int step;
    };
    const Visit visits[] = {{{1}, 7}, {{1, 0}, 9}, {{0, 1}, 9}, {{2}, 7}, {{0, 0}, 7}};
    for (const Visit& v : visits) {
        SetDay(3, 7);
        trolley->tutorialAreaA = trolley->tutorialAreaB = false;
        for (int kind : v.areas) {
            SupplyArea* area =
                StorageArea("Store" + std::to_string(kind), kind, {-20, 1, 0}, {2, 2, 2});
            trolley->Unload(area);
        }
        EXPECT_EQ(days->TutorialStep(), v.step)
            << v.areas.size() << " areas, first " << v.areas.front();
    }
}

// Automatic doors open for the trolley's own trigger and close behind it; one whose sensor
// opens for survivors only stays shut.
TEST_F(TrolleyTest, OpensAutomaticDoorsWithItsOwnTrigger) {
    for (const char* prefab :
         {"prefabs/DoorSliding.json", "prefabs/DoorSlidingSurvivorsOnly.json"}) {
        SCOPED_TRACE(prefab);
        TearDown();  // a fresh world for each
        SetUp();
        Floor();
        SpawnPlayer({0, 0, -6});
        Settle();
        GameObject* door = Instantiate(prefab);
        ASSERT_NE(door, nullptr);
        door->transform()->SetPosition({0, 0, 5});
        DoorGroup* group = door->GetComponent<DoorGroup>();
        SpawnTrolley({0, 0, -1});
        trolley->Interact(nullptr);
        Run(2.f);
        const bool opens = door->transform()
                               ->Find("Sensor")
                               ->gameObject()
                               ->GetComponent<AutoDoorSensor>()
                               ->autoOpen;
        bool everOpen = false;
        Drive(0, 1);
        for (int i = 0; i < 150; ++i) {
            Frames(1);
            everOpen = everOpen || group->isOpen;
        }
        EXPECT_EQ(everOpen, opens);
        if (opens) {
            EXPECT_GT(trolley->transform()->position().z, 6.f) << "through the gate";
        }
        Run(3.f);
        Drive(0, 0);
        Frames(2);
        EXPECT_FALSE(group->isOpen);
    }
}

}  // namespace
}  // namespace gw::testing
