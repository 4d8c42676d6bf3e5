// The real program, headless: a game left while an attack night's or an evacuation day's
// report is open (or during the night that follows) comes back to that night, with the day
// booked once and the money it closed with; the night then runs to the next morning.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Program.h"
#include "engine/io/Json.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "tests/game/core/FrameFixture.h"
#include "tests/game/flow/SavedGameRun.h"

namespace fs = std::filesystem;
using namespace gw;
using gw::testing::SavedEntry;

namespace {

// The tests run in the source tree.
const fs::path kScenarios = fs::path("tests") / "scenarios";

int RunGame11(const fs::path& dir, const fs::path& script, std::string& out) {
    return gw::testing::RunGame(dir, script, out, 11);
}

/// A saved game (from the scenarios' saves) in a fresh data dir, offered to continue.
fs::path SavedGame(const std::string& name, const std::string& save) {
    const fs::path dir = gw::testing::FreshTestDir(name);
    fs::copy_file(kScenarios / "saves" / save, dir / "Save.txt");
    gw::testing::WriteAll(dir / Preferences::kFileName, "{\"GameSave\":1}");
    return dir;
}

/// The lines of a scenario up to and including the first line equal to `last` (all of it
/// when `last` is empty).
std::string ScenarioUpTo(const std::string& name, const std::string& last) {
    std::ifstream in(kScenarios / name);
    std::string line, text;
    while (std::getline(in, line)) {
        text += line + "\n";
        if (!last.empty() && line == last) break;
    }
    return text;
}

fs::path WriteScript(const fs::path& dir, const std::string& name, const std::string& text) {
    const fs::path path = dir / name;
    gw::testing::WriteAll(path, text);
    return path;
}

const char* const kContinue =
    "until scene == \"MainMenuScene\" 2\n"
    "click MainMenu/continueButton\n"
    "until scene == \"GameScene\" 5\n";

std::string FireUntilVictory() {
    std::string text;
    for (int i = 0; i < 150; ++i) text += "try lookat zombie:0\ntry press fireButton\nstep 0.2\n";
    return text + "until visible:VictoryPanel/continueButton == true 30\n";
}

class NightResume : public ::testing::Test {
protected:
    void TearDown() override { Paths::SetDataDir({}); }
};

}  // namespace

TEST_F(NightResume, AnAttackNightLeftOnItsReportOrInTheFightComesBackArmedWithTheDayBookedOnce) {
    const fs::path dir = SavedGame("night-resume-attack", "night_day7.txt");
    std::string out;
    // Day 7 played to its report, and the game closed there.
    const fs::path toReport =
        WriteScript(dir, "report.gw",
                    ScenarioUpTo("night_attack.gw", "interact Bed") +
                        "until visible:DailyReportScreen/continueButton == true 2\nquit\n");
    ASSERT_EQ(RunGame11(dir, toReport, out), 0) << out;
    const Json money = SavedEntry(dir, "Money");
    ASSERT_TRUE(money.is_object()) << out;
    const int closed = money["money"].get<int>();
    EXPECT_EQ(SavedEntry(dir, "Day"), Json::parse(R"({"day":7})"));
    EXPECT_EQ(SavedEntry(dir, "Night"), Json({{"day", 7}, {"money", closed}}));

    // Back in: no arrivals, the bed refuses, the computer is armed; a barrage is ordered and
    // the fight begun, and the game is left again in the middle of it.
    const std::string balance = "until money == " + std::to_string(closed) + " 0\n";
    const fs::path leaveFight =
        WriteScript(dir, "fight.gw",
                    std::string(kContinue) + "until day == 7 2\n" + balance +
                        "step 3\nuntil queueCount == 0 0\nuntil current == null 0\n"
                        "expect-fail interact Bed\n"
                        "interact DefensePC\n"
                        "until visible:DefensePrepScreen/startButton == true 3\n"
                        "click DefensePrepScreen/rows/0/plusButton\n"
                        "click DefensePrepScreen/startButton\n"
                        "until money == " +
                        std::to_string(closed - 300) +
                        " 0\n"
                        "until zombies > 3 5\nquit\n");
    ASSERT_EQ(RunGame11(dir, leaveFight, out), 0) << out;
    EXPECT_EQ(SavedEntry(dir, "Day"), Json::parse(R"({"day":7})"));
    EXPECT_EQ(SavedEntry(dir, "Night"), Json({{"day", 7}, {"money", closed}}));

    // The night from its start, as a retry would give it: the money the day closed with; won,
    // and day 8 begins with it.
    const fs::path win = WriteScript(dir, "win.gw",
                                     std::string(kContinue) + "until day == 7 2\n" + balance +
                                         "interact DefensePC\n"
                                         "until visible:DefensePrepScreen/startButton == true 3\n"
                                         "click DefensePrepScreen/startButton\n"
                                         "until visible:DefenseHud/fireButton == true 1\n"
                                         "until zombies > 10 6\n" +
                                         FireUntilVictory() +
                                         "click VictoryPanel/continueButton\n"
                                         "until day == 8 1\n" +
                                         balance + "quit\n");
    ASSERT_EQ(RunGame11(dir, win, out), 0) << out;
    EXPECT_EQ(SavedEntry(dir, "Day"), Json::parse(R"({"day":8})"));
    EXPECT_EQ(SavedEntry(dir, "Night"), Json::parse(R"({"day":0,"money":0})"));
}

TEST_F(NightResume, AnEvacuationDayLeftOnItsReportComesBackToTheEscortsPreparation) {
    const fs::path dir = SavedGame("night-resume-escort", "day5_evacuation.txt");
    std::string out;
    // Day 5 sorted and settled; the report is open ($7620) when the game is closed.
    const fs::path toReport =
        WriteScript(dir, "report.gw", ScenarioUpTo("day5_evacuation.gw", "") + "quit\n");
    ASSERT_EQ(RunGame11(dir, toReport, out), 0) << out;
    EXPECT_EQ(SavedEntry(dir, "Day"), Json::parse(R"({"day":5})"));
    EXPECT_EQ(SavedEntry(dir, "Night"), Json::parse(R"({"day":5,"money":7620})"));

    // Back in: the preparation screen at once, the evacuees gone, the settlement not paid
    // twice; the escort starts from it.
    const fs::path resume =
        WriteScript(dir, "escort.gw",
                    std::string(kContinue) +
                        "until day == 5 2\n"
                        "until visible:DefensePrepScreen/startButton == true 3\n"
                        "until money == 7620 0\n"
                        "until residents == 0 0\n"
                        "expect-fail interact Bed\n"
                        "click DefensePrepScreen/startButton\n"
                        "until visible:DefenseHud/fireButton == true 1\n"
                        "until convoyHealth > 0 0\n"
                        "quit\n");
    ASSERT_EQ(RunGame11(dir, resume, out), 0) << out;
    EXPECT_EQ(SavedEntry(dir, "Night"), Json::parse(R"({"day":5,"money":7620})"));
}

TEST_F(NightResume, DayThreesFirstNightLeftOnItsReportComesBackToTheComputerWithoutTheDaysLessons) {
    const fs::path dir = gw::testing::FreshTestDir("night-resume-day-three");
    std::string out;
    // A new game played through day 3 to its report ($1200), and closed there.
    const fs::path toReport = WriteScript(
        dir, "report.gw", ScenarioUpTo("days_one_to_three.gw", "until money == 1200 0") + "quit\n");
    ASSERT_EQ(RunGame11(dir, toReport, out), 0) << out;
    EXPECT_EQ(SavedEntry(dir, "Night"), Json::parse(R"({"day":3,"money":1200})"));
    // Back in: no pointer at the tablet (the morning's lesson), the computer opens its screen.
    const fs::path resume =
        WriteScript(dir, "resume.gw",
                    std::string(kContinue) +
                        "until day == 3 2\n"
                        "until money == 1200 0\n"
                        "until tutorialStep == 10 0\n"
                        "interact DefensePC\n"
                        "until visible:DefensePrepScreen/startButton == true 3\n"
                        "until visible:TutorialPointer/pointerButton == false 0\n"
                        "quit\n");
    ASSERT_EQ(RunGame11(dir, resume, out), 0) << out;
}

namespace {

/// Day 7's saved game come back at its attack night, with the one-time upgrades `bought`
/// (weapon slot, barrage, heavy launcher, fast launcher).
fs::path NightWithUpgrades(const std::string& name, const std::array<bool, 4>& bought) {
    const fs::path dir = SavedGame(name, "night_day7.txt");
    std::ifstream in(dir / "Save.txt");
    std::stringstream text;
    text << in.rdbuf();
    Json save = Json::parse(text.str());
    Json& entries = save["entries"];
    const int money = Json::parse(entries["Money"].get<std::string>())["money"].get<int>();
    entries["Night"] = Json({{"day", 7}, {"money", money}}).dump();
    const char* const keys[] = {"UpgradeWeaponSlot", "UpgradeBarrage", "UpgradeLaunchSlow",
                                "UpgradeLaunchFast"};
    for (std::size_t i = 0; i < bought.size(); ++i)
        entries[keys[i]] = Json({{"bought", bought[i]}}).dump();
    gw::testing::WriteAll(dir / "Save.txt", save.dump());
    return dir;
}

}  // namespace

// What the one-time upgrades pay for shows on the night they are for: each support row of the
// preparation screen is on sale only once its upgrade is bought (else its lock shows and the
// plus takes no order), and the drone's third weapon (its slot and its key) only once the
// weapon upgrade is.
TEST_F(NightResume, TheOneTimeUpgradesUnlockTheSupportsAndTheThirdWeaponOnTheirNight) {
    struct Case {
        const char* name;
        std::array<bool, 4> bought;
    };
    for (const Case& c : {Case{"none", {false, false, false, false}},
                          Case{"barrage-and-weapon", {true, true, false, false}},
                          Case{"all", {true, true, true, true}}}) {
        SCOPED_TRACE(c.name);
        const fs::path dir = NightWithUpgrades(std::string("night-upgrades-") + c.name, c.bought);
        const auto flag = [](bool b) { return b ? std::string("true") : std::string("false"); };
        std::string script = std::string(kContinue) + "until day == 7 2\n" +
                             "interact DefensePC\n"
                             "until visible:DefensePrepScreen/startButton == true 3\n";
        int total = 0;
        for (int row = 0; row < 3; ++row) {
            const bool onSale = c.bought[static_cast<std::size_t>(row) + 1];
            const std::string path = "DefensePrepScreen/rows/" + std::to_string(row);
            script += "until visible:" + path + "/lockMark == " + flag(!onSale) + " 0\n";
            script += "until interactable:" + path + "/plusButton == " + flag(onSale) + " 0\n";
            script += std::string(onSale ? "" : "expect-fail ") + "click " + path + "/plusButton\n";
            if (onSale) total += std::array{300, 200, 500}[static_cast<std::size_t>(row)];
        }
        script +=
            "until text:DefensePrepScreen/totalText == \"$" + std::to_string(total) + "\" 0\n";
        script +=
            "click DefensePrepScreen/startButton\n"
            "until visible:DefenseHud/fireButton == true 1\n"
            "until visible:DefenseHud/weaponSlots/weapon2 == " +
            flag(c.bought[0]) +
            " 0\n"
            // Its key takes the third weapon only when it is there.
            "until tool switching == false 3\n"
            "press tool8Button\n"
            "step 1.5\n"
            "until tool == " +
            std::string(c.bought[0] ? "7" : "5") + " 0\nquit\n";
        std::string out;
        EXPECT_EQ(RunGame11(dir, WriteScript(dir, "night.gw", script), out), 0) << out;
    }
}
