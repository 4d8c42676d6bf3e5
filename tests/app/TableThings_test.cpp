// Things the player takes up from a table, through the real game, headless: the tools laid out
// on the equipment table on their own day each open their slot of the tool bar when taken (so a
// game played from day 1 reaches every tool), and `interact` on one thing of several lying close
// together uses that thing, or answers that it could not.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "tests/app/ScriptRun.h"

namespace fs = std::filesystem;
using gw::Json;

namespace {

const fs::path kSaves = fs::path("tests") / "scenarios" / "saves";

fs::path FreshDir(const std::string& name) {
    const char* root = std::getenv("GW_TEST_TMP");
    const fs::path dir = (root && *root ? fs::path(root) : fs::temp_directory_path()) /
                         ("table-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

/// Continues `save` (the text of a Save.txt) from the main menu and plays `lines`.
std::vector<Json> Continue(const std::string& name, const std::string& save,
                           const std::vector<std::string>& lines, int seed, int* status) {
    const fs::path dir = FreshDir(name);
    std::ofstream(dir / "Save.txt") << save;
    std::ofstream(dir / "preferences.json") << R"({"GameSave": 1})";
    std::string script =
        "until scene == \"MainMenuScene\" 2\n"
        "click MainMenu/continueButton\n"
        "until scene == \"GameScene\" 5\n"
        "step 2\n";
    for (const std::string& line : lines) script += line + "\n";
    script += "quit\n";
    const gw::testing::ScriptOutput run = gw::testing::RunScript(dir, script, seed);
    *status = run.status;
    if (run.status != 0) ADD_FAILURE() << run.out << run.err.substr(0, 3000);
    fs::remove_all(dir);
    return run.Replies();
}

std::string SlotShown(int slot, bool shown, double timeout) {
    return "until visible:CheckpointHud/toolSlots/" + std::to_string(slot) +
           (shown ? " == true " : " == false ") + std::to_string(timeout);
}

TEST(TableThings, EachDaysToolsAreLaidOutOnTheirDayAndOpenTheirSlotsWhenTaken) {
    // A save made at the start of `day`: the slots of the tools taken on earlier days are open;
    // the day lays out its own tools, and taking them opens theirs (their slot on a later
    // morning). Nothing else lies on the table.
    struct Case {
        int day;
        std::vector<int> open;     // slots open at the start of the day
        std::vector<int> laidOut;  // tools on the table that day
    };
    const Case cases[] = {
        {4, {0}, {1}},
        {5, {0, 1}, {2}},
        {6, {0, 1, 2}, {3, 4}},
        {7, {0, 1, 2, 3, 4}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("day " + std::to_string(c.day));
        const Json entries = {{"Day", Json({{"day", c.day}}).dump()},
                              {"Money", R"({"money":1200})"}};
        auto has = [](const std::vector<int>& list, int v) {
            return std::find(list.begin(), list.end(), v) != list.end();
        };
        std::vector<std::string> lines;
        for (int slot = 0; slot < 5; ++slot) lines.push_back(SlotShown(slot, has(c.open, slot), 1));
        // The test kit's refill button comes with the kit itself.
        lines.push_back(std::string("until visible:TabletMenu/testKitButton == ") +
                        (has(c.open, 4) ? "true" : "false") + " 1");
        for (int tool = 1; tool < 5; ++tool) {
            const std::string pickup = "ToolPickup" + std::to_string(tool);
            if (!has(c.laidOut, tool)) {
                lines.push_back("expect-fail interact " + pickup);
                continue;
            }
            lines.push_back("interact " + pickup);
            lines.push_back(SlotShown(tool, true, 1));
            lines.push_back("expect-fail interact " + pickup);  // taken: gone from the table
        }
        for (int slot = 0; slot < 5; ++slot)
            lines.push_back(SlotShown(slot, has(c.open, slot) || has(c.laidOut, slot), 0));
        lines.push_back(std::string("until visible:TabletMenu/testKitButton == ") +
                        (has(c.open, 4) || has(c.laidOut, 4) ? "true" : "false") + " 0");
        int status = -1;
        Continue("day" + std::to_string(c.day), Json({{"entries", entries}}).dump(), lines, 3,
                 &status);
        EXPECT_EQ(status, 0);
    }
}

std::vector<std::string> NamesOf(const Json& luggage) {
    std::vector<std::string> names;
    if (luggage.is_object() && luggage.contains("items"))
        for (const Json& item : luggage["items"])
            names.push_back(item.at("name").get<std::string>());
    return names;
}

TEST(TableThings, InteractOnOneOfTheThingsOutOfABagUsesThatOneOrSaysItCouldNot) {
    // Seed 1's first survivor of the day-6 save carries a bag of two pistols, two water bottles
    // and a tin: opened on the check table, they lie close together. Each press is asked for
    // straight from the desk view, with no look at the thing first: the view swings in from
    // the desk and must come to rest on the named thing before the press.
    std::ifstream in(kSaves / "day6_quarantine_fever.txt");
    const std::string save((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines = {
        "goto CheckpointArea",
        "lookat DeskView",
        "until interactable:CheckpointHud/nextSurvivorButton == true 40",
        "click CheckpointHud/nextSurvivorButton",
        "step 12",
        "interact luggage:bag",
        "step 1.5",
    };
    const int picks[] = {2, 0, 1, 0, 0};
    for (int pick : picks) {
        lines.push_back("query luggage");
        lines.push_back("goto CheckpointArea");
        lines.push_back("lookat DeskView");
        lines.push_back("try interact luggage:" + std::to_string(pick));
        lines.push_back("query luggage");
    }
    int status = -1;
    const std::vector<Json> replies = Continue("bag", save, lines, 1, &status);
    ASSERT_EQ(status, 0);
    // The replies of the picks: before, goto, lookat, the press, after.
    const std::size_t first = replies.size() - 1 - std::size(picks) * 5;
    int taken = 0;
    for (std::size_t i = 0; i < std::size(picks); ++i) {
        const std::size_t at = first + i * 5;
        const std::vector<std::string> before = NamesOf(replies[at].at("value"));
        const Json& press = replies[at + 3].at("result");
        const std::vector<std::string> after = NamesOf(replies[at + 4].at("value"));
        SCOPED_TRACE("luggage:" + std::to_string(picks[i]) + " " + press.dump());
        std::vector<std::string> expected = before;
        if (press.at("ok").get<bool>()) {
            ASSERT_LT(static_cast<std::size_t>(picks[i]), before.size());
            expected.erase(expected.begin() + picks[i]);
            ++taken;
        }
        EXPECT_EQ(after, expected) << "the press used another thing than it answered";
    }
    EXPECT_GE(taken, 3) << "interact could not take the things on the table";
}

}  // namespace
