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

TEST_F(SceneSingletonTest, MissingManagerIsCreatedOnceOnAnObjectNamedAfterItsType) {
    ProbeManager* first = ProbeManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name, "ProbeManager");
    EXPECT_EQ(ProbeManager::Instance(), first);
    std::vector<ProbeManager*> all;
    SceneManager::FindObjectsOfType(all, true);
    EXPECT_EQ(all.size(), 1u);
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
    ProbeManager* old = ProbeManager::Instance();
    Destroy(old->gameObject());
    engine->Step(1 / 60.f);
    EXPECT_EQ(ProbeManager::Existing(), nullptr) << "a dead slot is empty, Existing never creates";
    GameObject* go = CreateObject("NewScene");
    auto* fresh = go->AddComponent<ProbeManager>();
    EXPECT_EQ(ProbeManager::Instance(), fresh);
}

TEST(SceneSingletonNoEngine, WithoutARunningGameThereIsNoManager) {
    EXPECT_EQ(ProbeManager::Instance(), nullptr);
}
