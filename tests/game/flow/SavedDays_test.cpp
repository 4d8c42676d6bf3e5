// The real program, headless, continuing saved games of later days as a player would: the
// scripts under tests/scenarios/saves/ click through the game scene's windows.
#include <gtest/gtest.h>

#include <sstream>

#include "app/Program.h"
#include "engine/io/Json.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "game/core/SaveData.h"
#include "tests/game/core/FrameFixture.h"
#include "tests/game/flow/SavedGameRun.h"

namespace fs = std::filesystem;
using namespace gw;
using gw::testing::RunGame;
using gw::testing::SavedEntry;

namespace {

// The tests run in the source tree.
fs::path Script(const std::string& name) {
    return fs::path("tests") / "scenarios" / "saves" / name;
}

/// A saved game of `day` with `money`: the save file and the flag that offers to continue.
void WriteSavedGame(const fs::path& dir, int day, int money) {
    SaveData save;
    save.Set("Money", "{\"money\":" + std::to_string(money) + "}");
    save.Set("Day", "{\"day\":" + std::to_string(day) + "}");
    ASSERT_TRUE(WriteSaveFile(dir / "Save.txt", save));
    gw::testing::WriteAll(dir / Preferences::kFileName, "{\"GameSave\":1}");
}

class SavedDays : public ::testing::Test {
protected:
    void TearDown() override { Paths::SetDataDir({}); }
};

}  // namespace

TEST_F(SavedDays, ADayFourBaseMenuBuysUpgradesAndSwitchesBuildingsAndALeftGameKeepsThem) {
    const fs::path dir = gw::testing::FreshTestDir("buildings");
    WriteSavedGame(dir, 4, 6000);
    std::string out;
    ASSERT_EQ(RunGame(dir, Script("buildings_day_four.gw"), out), 0) << out;
    // Left mid-day: each building is on disk with the money it cost (it used to keep only
    // the money, so a continued game had paid for buildings it did not have).
    EXPECT_EQ(SavedEntry(dir, "Money"), Json::parse(R"({"money":0})"));
    EXPECT_EQ(SavedEntry(dir, "Generator1"), Json::parse(R"({"built":true,"level":1})"));
    EXPECT_EQ(SavedEntry(dir, "Defense0"), Json::parse(R"({"built":true,"level":0})"));
    EXPECT_EQ(SavedEntry(dir, "BedsFirst1"), Json::parse(R"({"built":true,"level":0})"));
    EXPECT_EQ(SavedEntry(dir, "Day"), Json::parse(R"({"day":4})"));
    ASSERT_EQ(RunGame(dir, Script("buildings_after_continue.gw"), out), 0) << out;
    EXPECT_EQ(SavedEntry(dir, "Money"), Json::parse(R"({"money":0})")) << "charged once";
}

// Supplies ordered mid-day and the game left before the next day's save: the day it replays
// starts from its saved stock without them, so their money comes back once (the game used to
// keep the charge and lose the crates).
TEST_F(SavedDays, SuppliesOrderedInADayLeftBeforeItsEndArePaidBackOnceOnContinue) {
    const fs::path dir = gw::testing::FreshTestDir("supplies");
    WriteSavedGame(dir, 4, 6000);
    std::string out;
    ASSERT_EQ(RunGame(dir, Script("supplies_buy_day_four.gw"), out), 0) << out;
    EXPECT_EQ(SavedEntry(dir, "Money"), Json::parse(R"({"money":5840})"));
    EXPECT_EQ(SavedEntry(dir, "ProvisionShelfStock"),
              Json::parse(R"({"stock":0,"orderedSinceSave":2})"));
    ASSERT_EQ(RunGame(dir, Script("supplies_after_continue.gw"), out), 0) << out;
    EXPECT_EQ(SavedEntry(dir, "Money"), Json::parse(R"({"money":6000})"));
    EXPECT_EQ(SavedEntry(dir, "ProvisionShelfStock"),
              Json::parse(R"({"stock":0,"orderedSinceSave":0})"));
    ASSERT_EQ(RunGame(dir, Script("supplies_after_continue.gw"), out), 0) << "paid back once\n"
                                                                          << out;
}

TEST_F(SavedDays, AOneTimeOfferBoughtOnDaySixStaysBoughtAfterContinueAndIsNeverChargedTwice) {
    const fs::path dir = gw::testing::FreshTestDir("offer");
    WriteSavedGame(dir, 6, 6000);
    std::string out;
    ASSERT_EQ(RunGame(dir, Script("offer_buy_day_six.gw"), out), 0) << out;
    // Left mid-day: the money and the offer that money paid for are on disk together.
    EXPECT_EQ(SavedEntry(dir, "Money"), Json::parse(R"({"money":3500})"));
    EXPECT_EQ(SavedEntry(dir, "UpgradeWeaponSlot"), Json::parse(R"({"bought":true})"));
    EXPECT_EQ(SavedEntry(dir, "Day"), Json::parse(R"({"day":6})"));
    ASSERT_EQ(RunGame(dir, Script("offer_after_continue.gw"), out), 0) << out;
    EXPECT_EQ(SavedEntry(dir, "Money"), Json::parse(R"({"money":3500})"));
}

TEST_F(SavedDays, TestKitsBelowFiveThousandOpenTheOfferWindowAndAtFiveThousandAreBought) {
    const struct {
        int money;
        const char* script;
        int kitsAfter;
    } cases[] = {{4999, "test_kits.gw", 0}, {5000, "test_kits_enough.gw", 10}};
    for (const auto& c : cases) {
        const fs::path dir = gw::testing::FreshTestDir("testkits");
        WriteSavedGame(dir, 7, c.money);
        std::string out;
        EXPECT_EQ(RunGame(dir, Script(c.script), out), 0) << c.script << "\n" << out;
        EXPECT_EQ(SavedEntry(dir, "Money"), Json({{"money", c.money >= 5000 ? 0 : c.money}}))
            << c.script;
        // Bought mid-day, the kits are stored with the money they cost.
        // (The day's own kit from the desk comes on top of the ten bought.)
        const Json equipment = SavedEntry(dir, "Equipment");
        const int kits = equipment.is_object() ? equipment["testKits"].get<int>() : 0;
        EXPECT_GE(kits, c.kitsAfter) << c.script;
        if (c.kitsAfter == 0) {
            EXPECT_TRUE(equipment.is_null()) << "nothing bought, nothing stored";
        }
    }
}

TEST_F(SavedDays, DayFourOrdersMissingSuppliesOnceAfterTheLastSurvivorAndClosesOnce) {
    const fs::path dir = gw::testing::FreshTestDir("autosupply");
    WriteSavedGame(dir, 4, 6000);
    std::string out;
    EXPECT_EQ(RunGame(dir, Script("autosupply_day_four.gw"), out), 0) << out;
}

// The real game scene of a day-7 game: every window, page and manager a player reaches is
// there once and opens (the scene's own check fails the run if one is missing or doubled).
TEST_F(SavedDays, TheGameSceneHoldsEveryWindowPageAndManagerOnceAndEachOpens) {
    const fs::path dir = gw::testing::FreshTestDir("whole");
    WriteSavedGame(dir, 7, 3000);
    std::string out;
    EXPECT_EQ(RunGame(dir, Script("whole_scene.gw"), out), 0) << out;
    EXPECT_EQ(out.find("lacks"), std::string::npos) << out;
    EXPECT_EQ(out.find(" in the scene"), std::string::npos) << "nothing reached is missing\n"
                                                            << out;
}
