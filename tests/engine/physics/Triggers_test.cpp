/*
 * Checks that trigger contacts are reported as matching enters and exits, however a contact begins
 * or ends. The fixture builds a trigger box and visitors that record what they hear; a step finds
 * the contacts, and the counting and logging components show what each side was told. Exits come
 * either within the call that deactivates or disables something, or from a later step. Tests that
 * loop over cases share one engine, so each case destroys its objects and steps before the next.
 */
#include <filesystem>

#include "PhysicsFixture.h"

namespace gw::test {
namespace {

enum class Mover { Kinematic, Dynamic, Controller };

struct TriggerTest : PhysicsTest {
    // By default the box spans x and z from -1 to 1 and y from 0 to 2, standing on the ground's
    // top face. The ground causes no contact, as neither side has a body.
    GameObject* Sensor(const Vector3& position = {0, 1, 0}, const Vector3& size = {2, 2, 2}) {
        GameObject* s = Box("Sensor", position, size);
        s->GetComponent<BoxCollider>()->SetIsTrigger(true);
        s->tag = "AutoDoor";
        return s;
    }

    // Something that moves through the world along x at `speed`, 1 m above the ground.
    GameObject* Walker(const std::string& name, Mover kind, float x) {
        GameObject* go = CreateObject(name);
        // A controller's origin is at its feet: with height 1.8 and centre 0.9 its capsule spans y
        // from 0 to 1.8. The other kinds have their origin in the middle of the shape.
        go->transform()->SetPosition({x, kind == Mover::Controller ? 0.f : 1.f, 0});
        switch (kind) {
            case Mover::Kinematic:
                go->AddComponent<BoxCollider>()->SetSize(Vector3(0.5f));
                go->AddComponent<Rigidbody>()->SetIsKinematic(true);
                break;
            case Mover::Dynamic: {
                go->AddComponent<SphereCollider>()->SetRadius(0.25f);
                auto* rb = go->AddComponent<Rigidbody>();
                rb->SetUseGravity(false);
                break;
            }
            case Mover::Controller: {
                auto* cc = go->AddComponent<CharacterController>();
                cc->SetRadius(0.3f);
                cc->SetHeight(1.8f);
                cc->SetCenter({0, 0.9f, 0});
                break;
            }
        }
        go->AddComponent<TriggerLog>();
        return go;
    }

    // Call once before each one-frame Step. For a dynamic body, dx becomes the speed that covers
    // it in one 0.02 s step: 0.05 / 0.02 = 2.5 m/s.
    void Advance(GameObject* go, Mover kind, float dx) {
        switch (kind) {
            case Mover::Kinematic:
                go->transform()->Translate({dx, 0, 0}, true);
                break;
            case Mover::Dynamic:
                go->GetComponent<Rigidbody>()->SetVelocity({dx / 0.02f, 0, 0});
                break;
            case Mover::Controller:
                go->GetComponent<CharacterController>()->Move({dx, 0, 0});
                break;
        }
    }
};

class TwoBodiesPassTheSensor : public TriggerTest, public ::testing::WithParamInterface<Mover> {};

TEST_P(TwoBodiesPassTheSensor, OpensOnceAndClosesAfterTheSecondLeaves) {
    const Mover kind = GetParam();
    Ground();
    GameObject* sensor = Sensor();
    auto* door = sensor->AddComponent<CountingDoor>();
    auto* sensorLog = sensor->AddComponent<TriggerLog>();
    GameObject* first = Walker("First", kind, -4.f);
    GameObject* second = Walker("Second", kind, -5.5f);  // inside together for a while

    bool bothInside = false;
    // First goes from -4 to 8.5 and Second from -5.5 to 7, both well past the sensor's far side at
    // x = 1. They stay 1.5 m apart, less than the sensor's 2 m width, so Second enters before
    // First has left.
    for (int i = 0; i < 250; ++i) {  // 0.05 m a step: 12.5 m
        Advance(first, kind, 0.05f);
        Advance(second, kind, 0.05f);
        Step();
        if (door->inside == 2) bothInside = true;
        if (door->opens == 1 && door->inside > 0) {
            EXPECT_EQ(door->closes, 0) << "closed while something was still inside";
        }
    }
    EXPECT_TRUE(bothInside);
    EXPECT_EQ(door->opens, 1);
    EXPECT_EQ(door->closes, 1);
    EXPECT_EQ(door->inside, 0);
    EXPECT_EQ(sensorLog->events,
              (std::vector<std::string>{"+First", "+Second", "-First", "-Second"}));
    for (GameObject* walker : {first, second}) {
        auto* log = walker->GetComponent<TriggerLog>();
        EXPECT_EQ(log->events, (std::vector<std::string>{"+Sensor", "-Sensor"})) << walker->name;
    }
    EXPECT_EQ(world().triggerPairCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Movers, TwoBodiesPassTheSensor,
                         ::testing::Values(Mover::Kinematic, Mover::Dynamic, Mover::Controller),
                         [](const ::testing::TestParamInfo<Mover>& info) -> std::string {
                             switch (info.param) {
                                 case Mover::Kinematic:
                                     return "KinematicBodies";
                                 case Mover::Dynamic:
                                     return "DynamicBodies";
                                 case Mover::Controller:
                                     return "Controllers";
                             }
                             return "Unknown";
                         });

TEST_F(TriggerTest, ExitOnDestroyDeactivateAndDisable) {
    struct Case {
        const char* name;
        std::function<void(GameObject* visitor, GameObject* sensor)> leave;
        bool immediate;         // deactivating or disabling exits at once, not at the next step
        bool visitorHearsExit;  // a destroyed object's own components hear nothing more
    };
    // Destroying the body ends the contact although both colliders remain: a static box in a
    // static trigger isn't reported. Only when the whole visitor is destroyed does its own log
    // stay silent.
    const Case cases[] = {
        {"destroy visitor", [](GameObject* v, GameObject*) { Destroy(v); }, false, false},
        {"deactivate visitor", [](GameObject* v, GameObject*) { v->SetActive(false); }, true, true},
        {"disable visitor collider",
         [](GameObject* v, GameObject*) { v->GetComponent<BoxCollider>()->SetEnabled(false); },
         true, true},
        {"destroy visitor collider",
         [](GameObject* v, GameObject*) { Destroy(v->GetComponent<BoxCollider>()); }, false, true},
        {"destroy visitor body",
         [](GameObject* v, GameObject*) { Destroy(v->GetComponent<Rigidbody>()); }, false, true},
        {"deactivate sensor", [](GameObject*, GameObject* s) { s->SetActive(false); }, true, true},
        {"disable sensor collider",
         [](GameObject*, GameObject* s) { s->GetComponent<BoxCollider>()->SetEnabled(false); },
         true, true},
    };
    for (const Case& c : cases) {
        GameObject* sensor = Sensor();
        auto* door = sensor->AddComponent<CountingDoor>();
        GameObject* visitor = Walker("Visitor", Mover::Kinematic, 0.f);
        // Counted outside the visitor, because its log can't be read once the visitor is
        // destroyed. The handler refers to this local, so the visitor must be gone before the loop
        // body ends.
        int visitorExits = 0;
        visitor->GetComponent<TriggerLog>()->onExit = [&](Collider*) { ++visitorExits; };
        // A raw pointer can't tell whether the visitor still exists. This reference tests false
        // once it is destroyed, which keeps the clean-up from destroying it twice.
        Ref<GameObject> visitorRef(visitor);
        Step(2);
        ASSERT_EQ(door->opens, 1) << c.name;
        c.leave(visitor, sensor);
        // Checked before stepping, to tell an exit sent within the call from one that waits for a
        // step.
        if (c.immediate) {
            EXPECT_EQ(door->closes, 1) << c.name;
        }
        Step(3);
        EXPECT_EQ(door->closes, 1) << c.name;
        // A surplus exit would show here and not in the closings: the count would go from 0 to -1,
        // which doesn't count as closing.
        EXPECT_EQ(door->inside, 0) << c.name;
        EXPECT_EQ(visitorExits, c.visitorHearsExit ? 1 : 0) << c.name;
        EXPECT_EQ(world().triggerPairCount(), 0) << c.name;
        Destroy(sensor);
        if (visitorRef) Destroy(visitor);
        Step();
    }
}

TEST_F(TriggerTest, ReenteringAfterReactivationCountsAgain) {
    GameObject* sensor = Sensor();
    auto* door = sensor->AddComponent<CountingDoor>();
    GameObject* visitor = Walker("Visitor", Mover::Kinematic, 0.f);
    Step(2);
    visitor->SetActive(false);
    Step(2);
    // The visitor never moved, so a new enter comes only if deactivating it dropped the old pair.
    // The door's count runs 1, 0, 1, with an opening at each rise from 0.
    visitor->SetActive(true);
    Step(2);
    EXPECT_EQ(door->opens, 2);
    EXPECT_EQ(door->closes, 1);
    EXPECT_EQ(door->inside, 1);
}

TEST_F(TriggerTest, HandlersThatEndTheContactKeepPairsExact) {
    // The sensor deactivates whatever enters; the visitor must see one enter and one exit,
    // and the world must hold no stale pair.
    GameObject* sensor = Sensor();
    auto* sensorLog = sensor->AddComponent<TriggerLog>();
    sensorLog->onEnter = [](Collider* other) { other->gameObject()->SetActive(false); };
    GameObject* visitor = Walker("Visitor", Mover::Kinematic, 0.f);
    auto* visitorLog = visitor->GetComponent<TriggerLog>();
    Step(3);
    EXPECT_EQ(sensorLog->events, (std::vector<std::string>{"+Visitor", "-Visitor"}));
    // Whether the visitor hears its own enter depends on which side is told first, so 0 and 1 are
    // both accepted, as long as an enter has its exit.
    EXPECT_EQ(visitorLog->enters, visitorLog->exits);
    EXPECT_LE(visitorLog->enters, 1);
    EXPECT_EQ(world().triggerPairCount(), 0);

    // A handler that destroys the sensor on the visitor's enter.
    GameObject* trap = Sensor({10, 1, 0});
    trap->name = "Trap";
    GameObject* runner = Walker("Runner", Mover::Kinematic, 10.f);
    auto* runnerLog = runner->GetComponent<TriggerLog>();
    // The exit that follows still reads the other object's name for "-Trap", so the destroyed
    // sensor must stay readable until that exit has been delivered.
    runnerLog->onEnter = [](Collider* other) { Destroy(other->gameObject()); };
    Step(3);
    EXPECT_EQ(runnerLog->events, (std::vector<std::string>{"+Trap", "-Trap"}));
    EXPECT_EQ(world().triggerPairCount(), 0);
}

TEST_F(TriggerTest, ChildTriggerReportsToTheBodyObjectToo) {
    GameObject* sensor = Sensor();
    auto* sensorLog = sensor->AddComponent<TriggerLog>();
    GameObject* crate = CreateObject("Crate");
    crate->transform()->SetPosition({5, 1, 0});
    crate->AddComponent<BoxCollider>()->SetSize(Vector3(0.5f));
    crate->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* crateLog = crate->AddComponent<TriggerLog>();
    GameObject* feeler = CreateObject("Feeler", crate->transform());
    auto* feelerCollider = feeler->AddComponent<SphereCollider>();
    feelerCollider->SetRadius(0.3f);
    feelerCollider->SetIsTrigger(true);
    auto* feelerLog = feeler->AddComponent<TriggerLog>();
    EXPECT_EQ(feelerCollider->attachedRigidbody(), crate->GetComponent<Rigidbody>());
    // At x = 5 the crate is clear of the sensor, so the only overlap is the feeler with the
    // crate's own box, both on one body.
    Step();
    EXPECT_EQ(crateLog->enters + feelerLog->enters, 0)
        << "its own trigger does not report its body";

    crate->transform()->SetPosition({0, 1, 0});
    Step(2);
    // Two pairs: (sensor, crate box) and (sensor, feeler); the feeler's reaches both objects.
    EXPECT_EQ(sensorLog->enters, 2);
    // Reports go up to the body's object but not down to its children: the feeler hears only of
    // its own contact, the crate of its box's and the feeler's, 1 + 1 = 2.
    EXPECT_EQ(feelerLog->events, (std::vector<std::string>{"+Sensor"}));
    EXPECT_EQ(crateLog->enters, 2);
}

TEST_F(TriggerTest, WhoReportsToWhom) {
    struct Case {
        const char* name;
        bool visitorTrigger;
        bool visitorBody;
        int visitorLayer;
        bool reports;
        bool sensorMoves = false;
    };
    Physics::IgnoreLayerCollision(0, 12);
    // A contact needs a body on at least one side, and layers that may meet. One exception: a
    // moving trigger reports static triggers but not static solids, so a sensor carried on a body
    // stays quiet about level geometry. Rows that leave out the last value have a static sensor.
    const Case cases[] = {
        {"static collider in a static trigger", false, false, 0, false},
        {"static trigger in a static trigger", true, false, 0, false},
        {"moving trigger in a static trigger", true, true, 0, true},
        {"moving collider in a static trigger", false, true, 0, true},
        {"moving collider on an ignored layer", false, true, 12, false},
        {"static collider in a moving trigger", false, false, 0, false, true},
        {"static trigger in a moving trigger", true, false, 0, true, true},
        {"moving collider in a moving trigger", false, true, 0, true, true},
    };
    for (const Case& c : cases) {
        GameObject* sensor = Sensor();
        if (c.sensorMoves) sensor->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* sensorLog = sensor->AddComponent<TriggerLog>();
        GameObject* visitor = Box("Visitor", {0, 1, 0}, Vector3(0.5f), c.visitorLayer);
        visitor->GetComponent<BoxCollider>()->SetIsTrigger(c.visitorTrigger);
        if (c.visitorBody) visitor->AddComponent<Rigidbody>()->SetIsKinematic(true);
        Step(2);
        EXPECT_EQ(sensorLog->enters, c.reports ? 1 : 0) << c.name;
        Destroy(sensor);
        Destroy(visitor);
        Step();
    }
}

TEST_F(TriggerTest, CrouchingInsideATriggerDoesNotExitIt) {
    Ground();
    GameObject* sensor = Sensor({0, 1, 0}, {4, 2, 4});
    auto* door = sensor->AddComponent<CountingDoor>();
    GameObject* player = Walker("Player", Mover::Controller, 0.f);
    auto* cc = player->GetComponent<CharacterController>();
    Step(2);
    ASSERT_EQ(door->opens, 1);
    // Height and centre change together so that the feet stay at y = 0: 0.9 - 1.8 / 2 and 0.5 - 1
    // / 2 are both 0. No step runs between the two setters, so none sees the half-changed shape.
    cc->SetHeight(1.f);
    cc->SetCenter({0, 0.5f, 0});
    Step(3);
    cc->SetHeight(1.8f);
    cc->SetCenter({0, 0.9f, 0});
    Step(3);
    // Had a resize dropped and remade the pair, the door would show more than one opening and at
    // least one closing.
    EXPECT_EQ(door->opens, 1);
    EXPECT_EQ(door->closes, 0);
}

TEST_F(TriggerTest, SceneUnloadExitsOnlyTheSurvivingSide) {
    // A persistent visitor inside a trigger of the scene that unloads gets its exit; the
    // unloading side gets nothing while it is torn down.
    GameObject* sensor = Sensor();
    auto* sensorLog = sensor->AddComponent<TriggerLog>();
    // -1 means that no exit was heard; a call would store at least 1, as the log counts before it
    // runs the handler. The result is kept in a local because the sensor's log doesn't outlive the
    // unload.
    int sensorEventsAtUnload = -1;
    sensorLog->onExit = [&](Collider*) { sensorEventsAtUnload = sensorLog->exits; };
    GameObject* visitor = Walker("Visitor", Mover::Kinematic, 0.f);
    SceneManager::DontDestroyOnLoad(visitor);
    auto* visitorLog = visitor->GetComponent<TriggerLog>();
    Step(2);
    ASSERT_EQ(visitorLog->enters, 1);
    auto empty = std::filesystem::path(GW_DATA_DIR).parent_path() / "tests/data/scenes/Empty.json";
    SceneManager::LoadScene(empty.string());
    Step();
    EXPECT_EQ(visitorLog->exits, 1);
    EXPECT_EQ(sensorEventsAtUnload, -1);
    EXPECT_EQ(world().triggerPairCount(), 0);
    EXPECT_EQ(world().colliderCount(), 1);  // the visitor's box
    Step(2);
    EXPECT_EQ(visitorLog->enters, 1);
}

}  // namespace
}  // namespace gw::test
