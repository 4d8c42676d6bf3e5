/*
 * Drives objects through creation, activation, stepping and destruction, and compares the hooks
 * that ran with an exact list. A recording component appends each hook to a log owned by the
 * fixture, reached through a global pointer that is set only while a test runs. Tests clear the
 * log between phases, so each comparison covers just the calls since the last one. The transform
 * tests at the end need no log and check poses, paths and angles directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

using namespace gw;

namespace {

// Null outside a test of the fixture, in which case the hooks record nothing.
std::vector<std::string>* gLog = nullptr;

class Recorder : public Component {
    GW_COMPONENT(Recorder)
public:
    // Tests can change this only after AddComponent returns, so on an active object Awake and
    // OnEnable are already logged under "r".
    std::string tagName = "r";
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override { Say("Start"); }
    void FixedUpdate() override { Say("FixedUpdate"); }
    void Update() override { Say("Update"); }
    void LateUpdate() override { Say("LateUpdate"); }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override { Say("OnDestroy"); }

private:
    void Say(const char* what) {
        if (gLog) gLog->push_back(tagName + ":" + what);
    }
};

struct LifecycleTest : ::testing::Test {
    Engine engine;
    std::vector<std::string> log;
    void SetUp() override { gLog = &log; }
    // The log is declared after the engine and so is destroyed before it. Clearing the pointer
    // first keeps hooks that run during engine teardown from writing to a dead vector.
    void TearDown() override { gLog = nullptr; }
};

}  // namespace

TEST_F(LifecycleTest, CallsHooksInOrderAcrossFrames) {
    GameObject* go = CreateObject("A");
    go->AddComponent<Recorder>();
    // Both hooks run inside AddComponent on an active object; Start waits for the next step.
    EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    log.clear();

    engine.Step(0.02f);  // exactly one fixed step
    EXPECT_EQ(log, (std::vector<std::string>{"r:Start", "r:FixedUpdate", "r:Update", "r:LateUpdate"}));
    log.clear();

    engine.Step(0.01f);  // not enough for another fixed step
    // Start is missing because it runs once per component, not once per frame.
    EXPECT_EQ(log, (std::vector<std::string>{"r:Update", "r:LateUpdate"}));
    log.clear();

    Destroy(go);
    EXPECT_TRUE(log.empty()) << "destruction is deferred to the end of the frame";
    // Fixed time has reached only 0.015 s, short of another step. Update is absent too: an object
    // marked for destruction gets no further frame hooks.
    engine.Step(0.005f);
    EXPECT_EQ(log, (std::vector<std::string>{"r:OnDisable", "r:OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    GameObject* go = CreateObject("A");
    // Switched off before the component is added, which is what postpones Awake.
    go->SetActive(false);
    go->AddComponent<Recorder>();
    engine.Step(0.02f);
    EXPECT_TRUE(log.empty());
    go->SetActive(true);
    // Waking happens within SetActive itself, with no step in between.
    EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    log.clear();
    go->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"r:OnDisable"}));
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenButNotInactiveOnes) {
    GameObject* parent = CreateObject("P");
    GameObject* child = CreateObject("C", parent->transform());
    GameObject* sleeping = CreateObject("S", parent->transform());
    child->AddComponent<Recorder>()->tagName = "child";
    sleeping->AddComponent<Recorder>()->tagName = "sleeping";
    sleeping->SetActive(false);
    // Drops the hooks from setup, including the OnDisable of the sleeping child.
    log.clear();
    parent->SetActive(false);
    // The sleeping child was already disabled, so it gets no second OnDisable.
    EXPECT_EQ(log, (std::vector<std::string>{"child:OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    // The parent's state does not overwrite the child's own flag; only the combined state turned
    // false.
    EXPECT_TRUE(child->activeSelf());
}

TEST_F(LifecycleTest, DestroyingParentDestroysChildrenAndClearsHandles) {
    GameObject* parent = CreateObject("P");
    GameObject* child = CreateObject("C", parent->transform());
    Ref<GameObject> childRef(child);
    Ref<Recorder> rec(child->AddComponent<Recorder>());
    Destroy(parent);
    EXPECT_FALSE(childRef) << "handles resolve to null at once";
    EXPECT_FALSE(rec);
    engine.Step(0.01f);
    // Handles go null within Destroy, while the objects themselves are checked to be gone from the
    // scene after a step.
    EXPECT_EQ(SceneManager::GetActiveScene()->objectCount(), 0u);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsItsTime) {
    GameObject* go = CreateObject("A");
    Ref<GameObject> ref(go);
    Destroy(go, 0.5f);
    for (int i = 0; i < 20; ++i) engine.Step(0.02f);  // 0.4 s
    EXPECT_TRUE(ref);
    // Reaches 0.52 s, one step past the deadline, so rounding in the summed time cannot decide the
    // result.
    for (int i = 0; i < 6; ++i) engine.Step(0.02f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyComponentOnly) {
    GameObject* go = CreateObject("A");
    Recorder* r = go->AddComponent<Recorder>();
    Destroy(r);
    // Lookup stops returning the component at once, before the step that removes it from the list.
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    engine.Step(0.01f);
    EXPECT_TRUE(go->IsAlive());
    EXPECT_EQ(go->components().size(), 1u);  // only the transform is left
}

TEST(TransformTest, ReparentKeepsWorldPoseOrLocalPose) {
    Engine engine;
    GameObject* parent = CreateObject("P");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetRotation(math::Euler(0, 90, 0));
    GameObject* a = CreateObject("A");
    a->transform()->SetPosition({1, 2, 3});
    // With true the world position is kept and the local pose is recalculated for the moved and
    // turned parent.
    a->transform()->SetParent(parent->transform(), true);
    Vector3 p = a->transform()->position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);

    GameObject* b = CreateObject("B");
    b->transform()->SetLocalPosition({0, 0, 1});
    // With false the local (0, 0, 1) is kept and read in the parent's space: 10 + 1 = 11 on X.
    b->transform()->SetParent(parent->transform(), false);
    p = b->transform()->position();  // one metre along the parent's forward (+X after 90 yaw)
    EXPECT_NEAR(p.x, 11, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    EXPECT_EQ(b->transform()->Path(), "P/B");
    EXPECT_EQ(parent->transform()->Find("B"), b->transform());
}

TEST(TransformTest, EulerRoundTripsAndWrapsPitch) {
    Engine engine;
    GameObject* go = CreateObject("A");
    go->transform()->SetLocalEulerAngles({-10, 45, 0});
    Vector3 e = go->transform()->localEulerAngles();
    EXPECT_NEAR(e.x, 350, 1e-3);  // reported in [0, 360)
    EXPECT_NEAR(e.y, 45, 1e-3);
    // WrapAngle brings 350 back to the signed form, -10.
    EXPECT_NEAR(math::WrapAngle(e.x), -10, 1e-3);
    Vector3 f = go->transform()->forward();
    EXPECT_GT(f.y, 0) << "negative pitch looks up";
}
