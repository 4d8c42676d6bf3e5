// A game scene that lacks a scene-wide object the game reaches does not load: the flow names
// what is missing instead of a button doing nothing later.
#include <gtest/gtest.h>

#include "game/base/BuildingWindow.h"
#include "game/core/GameDataManager.h"
#include "game/flow/GameFlow.h"
#include "tests/game/core/FrameFixture.h"

using namespace gw;

using SceneCheck = gw::testing::FrameFixture;

// The scene gets just a data manager and the flow, so one failure text has to list all the absent
// objects together instead of stopping at the first.
TEST_F(SceneCheck, AMissingWindowIsALoadErrorNamingIt) {
    GameObject* go = CreateObject("Managers");
    go->AddComponent<GameDataManager>();
    go->AddComponent<GameFlow>();
    // The check has run by the end of the first frame, so a single step is enough to fill the
    // engine's failure text.
    engine->Step(1 / 60.f);
    const std::string failure = engine->failure();
    EXPECT_NE(failure.find("the game scene lacks"), std::string::npos) << failure;
    for (const char* name :
         {"BuildingWindow", "TestKitOfferWindow", "UIManager", "Bed", "BaseManager",
          "BaseResidents", "DefensePC", "EvacuationComputer", "QuarantineSwitch",
          "GameFlow/playerStartPoint", "GameFlow/trolleyHome"})
        EXPECT_NE(failure.find(name), std::string::npos) << name << " in: " << failure;
    EXPECT_EQ(failure.find("GameDataManager"), std::string::npos) << "present: not named";
}

// This scene lacks other objects as well, so the failure says more than is tested here; the search
// picks out the part on BuildingWindow, whose two copies give the count 2.
TEST_F(SceneCheck, ADoubledWindowIsNamedToo) {
    GameObject* go = CreateObject("Managers");
    go->AddComponent<GameFlow>();
    CreateObject("BuildingWindow")->AddComponent<BuildingWindow>();
    CreateObject("BuildingWindow")->AddComponent<BuildingWindow>();
    engine->Step(1 / 60.f);
    EXPECT_NE(engine->failure().find("a single BuildingWindow (it has 2)"), std::string::npos)
        << engine->failure();
}
