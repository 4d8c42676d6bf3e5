// The quarantine lever in the real game scene: the flow hands its pull to the residents, so a
// pulled lever empties the pen of a continued game and leaves the block alone.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/flow/SavedGameRun.h"

namespace fs = std::filesystem;
using gw::Json;
using gw::testing::RunGame;
using gw::testing::SavedEntry;

TEST(QuarantineLever, PulledOnAContinuedDaySixItClearsThePen) {
    const fs::path dir = gw::testing::FreshTestDir("lever");
    fs::copy_file(fs::path("tests") / "scenarios" / "saves" / "day6_quarantine_fever.txt",
                  dir / "Save.txt");
    gw::testing::WriteAll(dir / "preferences.json", R"({"GameSave":1})");
    const Json before = SavedEntry(dir, "Base");
    ASSERT_FALSE(before.at("survivorsInQuarantine").empty()) << "the save holds someone there";
    const std::string residents = std::to_string(before.at("survivorsInBase").size());
    gw::testing::WriteAll(dir / "lever.gw", R"(until scene == "MainMenuScene" 2
click MainMenu/continueButton
until scene == "GameScene" 5
until day == 6 1
until quarantined != 0 5
interact QuarantineSwitch
until quarantined == 0 10
until residents == )" + residents + R"( 0
quit
)");
    std::string out;
    EXPECT_EQ(RunGame(dir, dir / "lever.gw", out), 0) << out;
}
