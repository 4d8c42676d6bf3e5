// The automation commands of the player: lookat, goto, interact and drive, through the
// player's own inputs on a floor with a navigation mesh.
#include "PlayerFixture.h"
#include "engine/ui/Text.h"
#include "game/player/Interactable.h"
#include "game/player/QuarantineSwitch.h"
#include "game/ui/HintPanel.h"

namespace gw::testing {
namespace {

class PlayerAutomation : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        Floor(true);
    }
};

// goto walks the navigation path round an obstacle and stands in a trigger area; the zone
// trigger on the player sees it arrive.
TEST_F(PlayerAutomation, GotoWalksAroundAnObstacleIntoAnArea) {
    Block("Wall", {0, 1.5f, 5}, {8, 3, 0.4f}, true);
    Area("CheckpointArea", "CheckPoint", {0, 1, 9}, {2, 2, 2});
    BuildNav();
    SpawnPlayer();
    Settle();
    auto r = Command("goto", {"CheckpointArea"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_FALSE(r.value["placed"].get<bool>()) << "walked, not placed";
    EXPECT_GT(r.value["walked"].get<float>(), 10.f) << "round the wall, not through it";
    EXPECT_LT(glm::length(Flat(Pos() - Vector3(0, 0, 9))), 0.5f);
    EXPECT_TRUE(player->InCheckpointArea);
}

// A target that no path reaches (walled in) is still reached: the player is put there.
TEST_F(PlayerAutomation, GotoPlacesThePlayerWhereNoWalkReaches) {
    for (int side = 0; side < 4; ++side) {
        const float a = side * math::kPi / 2;
        Block("Pen" + std::to_string(side), {8 + 2 * std::sin(a), 1.5f, 8 + 2 * std::cos(a)},
              side % 2 ? Vector3(0.3f, 3, 4.3f) : Vector3(4.3f, 3, 0.3f), true);
    }
    Area("Pen", "RechargeArea", {8, 1, 8}, {1.5f, 2, 1.5f});
    BuildNav();
    SpawnPlayer();
    Settle();
    auto r = Command("goto", {"Pen"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.value["placed"].get<bool>());
    EXPECT_LT(glm::length(Flat(Pos() - Vector3(8, 0, 8))), 0.3f);
    Frames(3);
    EXPECT_TRUE(player->InRechargeArea);
}

// interact walks up to a prop, faces it and presses the button; lookat leaves the view on
// it. The lever before day 3 shows its notice.
TEST_F(PlayerAutomation, InteractUsesAPropAsAPlayerWould) {
    GameObject* hintObject = CreateObject("HintPanel");
    auto* hints = hintObject->AddComponent<HintPanel>();
    hints->messageText =
        Ref<Text>(CreateObject("messageText", hintObject->transform())->AddComponent<Text>());
    GameObject* lever = Instantiate("prefabs/QuarantineSwitch.json");
    ASSERT_NE(lever, nullptr);
    lever->transform()->SetPosition({-6, 0, 7});
    lever->transform()->SetEulerAngles({0, -40, 0});
    BuildNav();
    SpawnPlayer();
    Settle();
    SetDay(1);

    auto look = Command("lookat", {"QuarantineSwitch"});
    ASSERT_TRUE(look.ok) << look.error;
    EXPECT_TRUE(look.value["sees"].get<bool>());
    EXPECT_GT(look.value["distance"].get<float>(), 5.f);
    EXPECT_EQ(Flat(Pos()), Flat(Vector3(0))) << "lookat does not walk";

    auto r = Command("interact", {"QuarantineSwitch"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.value["hint"], GameUtils::Localize("CONTEXT_PRESS"));
    EXPECT_FALSE(r.value["placed"].get<bool>());
    EXPECT_LT(math::Distance(interactor->view->position(), lever->transform()->position()), 3.f);
    EXPECT_TRUE(hints->MessageShown());
    EXPECT_EQ(hints->messageText->text, GameUtils::Localize("BASE_QUARANTINE_DAMPER_TUTORIAL"));
}

// Errors say what went wrong: no such target, a target that refuses, a target out of view,
// driving without a trolley.
TEST_F(PlayerAutomation, CommandsReportWhatStopsThem) {
    BuildNav();
    SpawnPlayer();
    Settle();
    GameObject* go = Instantiate("prefabs/QuarantineSwitch.json");
    go->transform()->SetPosition({3, 0, 3});
    Frames(1);
    go->GetComponent<QuarantineSwitch>()->busy = true;

    struct Case {
        const char* command;
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {"goto", {"Nowhere"}, "no target 'Nowhere'"},
        {"interact", {}, "usage: interact TARGET"},
        {"interact", {"QuarantineSwitch"}, "QuarantineSwitch cannot be used now"},
        {"drive", {"QuarantineSwitch"}, "the player is not driving the trolley"},
        {"interact", {"Floor"}, "Floor is not in reach of the view"},
    };
    for (const Case& c : cases) {
        auto r = Command(c.command, c.args);
        EXPECT_FALSE(r.ok) << c.command;
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
    }
    player->SetControlEnabled(false);
    auto r = Command("lookat", {"QuarantineSwitch"});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "the player cannot look around now");
}

}  // namespace
}  // namespace gw::testing
