/*
 * Checks how the component held by a scene is found through SceneSingleton. Instance() and
 * Existing() hand back the one that was placed, or null when there is none. ProbeManager is a bare
 * component that mixes in SceneSingleton, and the fixture supplies the scene in which the tests
 * create, switch off and destroy it.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "game/core/SceneSingleton.h"
#include "tests/game/core/FrameFixture.h"

using namespace gw;

namespace {

class ProbeManager final : public Component, public SceneSingleton<ProbeManager> {
    GW_COMPONENT(ProbeManager)
public:
    int value = 0;
};

using SceneSingletonTest = gw::testing::FrameFixture;

}  // namespace

// A scene without the object answers null: nothing is made on the fly, so a missing window
// shows up as an error instead of an empty stand-in that silently does nothing.
TEST_F(SceneSingletonTest, AMissingObjectIsNeverCreated) {
    EXPECT_EQ(ProbeManager::Instance(), nullptr);
    EXPECT_EQ(ProbeManager::Existing(), nullptr);
    std::vector<ProbeManager*> all;
    SceneManager::FindObjectsOfType(all, true);
    EXPECT_TRUE(all.empty());
    auto* placed = CreateObject("ProbeManager")->AddComponent<ProbeManager>();
    EXPECT_EQ(ProbeManager::Instance(), placed) << "found once the scene has it";
}

TEST_F(SceneSingletonTest, FindsTheSceneObjectEvenWhenSwitchedOff) {
    GameObject* go = CreateObject("Managers");
    auto* placed = go->AddComponent<ProbeManager>();
    placed->value = 42;
    go->SetActive(false);
    EXPECT_EQ(ProbeManager::Instance(), placed);
    EXPECT_EQ(ProbeManager::Existing(), placed);
}

TEST_F(SceneSingletonTest, DestroyedManagerIsReplacedByTheNextScenesOne) {
    CreateObject("OldScene")->AddComponent<ProbeManager>();
    // Looked up once while alive, so the later checks also show that an earlier answer is not kept
    // after the object is gone.
    ProbeManager* old = ProbeManager::Instance();
    ASSERT_NE(old, nullptr);
    Destroy(old->gameObject());
    engine->Step(1 / 60.f);
    EXPECT_EQ(ProbeManager::Existing(), nullptr) << "a dead slot is empty";
    GameObject* go = CreateObject("NewScene");
    auto* fresh = go->AddComponent<ProbeManager>();
    EXPECT_EQ(ProbeManager::Instance(), fresh);
}

// Plain TEST, without the fixture: no engine is set up here, and the lookup must still answer
// null.
TEST(SceneSingletonNoEngine, WithoutARunningGameThereIsNoManager) {
    EXPECT_EQ(ProbeManager::Instance(), nullptr);
}
