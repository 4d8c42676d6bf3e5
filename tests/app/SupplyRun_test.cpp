// Supply crates through the real game, headless: continued from a save at the start of a day,
// the player takes crates off the delivery shelves onto the trolley and drives it through the
// stores. After every step the "supplies" query must account for every crate bought (on a
// shelf, counted in a store, aboard, flying, in the hands or on the ground inside the base)
// and none may be lost; at the end every crate is counted in its store.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "tests/app/ScriptRun.h"

namespace fs = std::filesystem;
using gw::Json;

namespace {

struct GameRun {
    int status = -1;
    std::string err;
    std::vector<Json> supplies;  // every reply of "query supplies", in order
};

fs::path FreshDir(const std::string& tag) {
    const char* root = std::getenv("GW_TEST_TMP");
    const fs::path base = root && *root ? fs::path(root) : fs::temp_directory_path();
    const fs::path dir = base / ("supply-run-" + tag + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void Write(const fs::path& file, const std::string& text) {
    std::ofstream out(file);
    out << text;
}

/// A save at the start of `day` with the given extra entries (JSON text values).
std::string SaveText(int day, const Json& extra) {
    Json entries = {{"Day", Json({{"day", day}}).dump()}, {"Money", R"({"money":5000})"}};
    for (auto it = extra.begin(); it != extra.end(); ++it) entries[it.key()] = it.value();
    return Json({{"entries", entries}}).dump();
}

/// Continues the saved game in a fresh data dir and plays `steps`, querying the crates after
/// each of them.
GameRun Play(const std::string& tag, const std::string& save, const std::vector<std::string>& steps,
             int seed) {
    const fs::path dir = FreshDir(tag);
    Write(dir / "Save.txt", save);
    Write(dir / "preferences.json", R"({"GameSave": 1})");
    std::string script =
        "until scene == \"MainMenuScene\" 2\n"
        "until visible:MainMenu/continueButton == true 1\n"
        "click MainMenu/continueButton\n"
        "until scene == \"GameScene\" 5\n"
        "step 0.5\n"
        "query supplies\n";
    for (const std::string& step : steps) script += step + "\nquery supplies\n";
    script += "quit\n";
    const gw::testing::ScriptOutput run = gw::testing::RunScript(dir, script, seed);
    GameRun r;
    r.status = run.status;
    r.err = run.err;
    for (const Json& j : run.Replies())
        if (j.contains("value") && j["value"].is_object() && j["value"].contains("shelfCrates"))
            r.supplies.push_back(j["value"]);
    fs::remove_all(dir);
    return r;
}

std::string Tail(const std::string& text) {
    return text.substr(text.size() > 3000 ? text.size() - 3000 : 0);
}

/// Every reply accounts for `bought` crates (0 before the order) and loses none.
void ExpectAllAccountedFor(const GameRun& r, int bought) {
    bool ordered = false;
    for (std::size_t i = 0; i < r.supplies.size(); ++i) {
        const Json& s = r.supplies[i];
        SCOPED_TRACE("after step " + std::to_string(i) + ": " + s.dump());
        const int total = s.at("total").get<int>();
        if (total != 0) ordered = true;
        EXPECT_EQ(total, ordered ? bought : 0);
        EXPECT_EQ(s.at("lost"), 0);
        EXPECT_EQ(s.at("shelves").get<int>() + s.at("stored").get<int>() +
                      s.at("trolley").get<int>() + s.at("inFlight").get<int>() +
                      s.at("carried").get<int>() + s.at("ground").get<int>(),
                  total);
        // The base's own accounts agree: as many of each kind as were paid for or brought
        // back and not used up, and the stores hold what the base counts as stored.
        for (const auto& [kind, k] : s.at("kinds").items()) {
            SCOPED_TRACE(kind);
            EXPECT_EQ(
                k.at("found").get<int>(),
                k.at("ordered").get<int>() + k.at("restored").get<int>() - k.at("used").get<int>());
            EXPECT_EQ(k.at("counted"), k.at("stored"));
        }
    }
}

std::vector<std::string> Repeat(int times, const std::vector<std::string>& block) {
    std::vector<std::string> out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), block.begin(), block.end());
    return out;
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// The trolley taken (crouched, below the crates), driven through the generator's fuel store
// and the provision store.
const std::vector<std::string> kDriveThroughBothStores = {
    "press crouchButton",          "step 0.3", "interact SupplyTrolley",     "step 1.5",
    "drive Generator0/SupplyArea", "step 2",   "drive StorageA0/SupplyArea", "step 3",
};

// Day 3 as the tutorial runs it: the grant, the first order (5 provisions, 5 fuel) through
// the tutorial's pointers, every crate sent from its shelf onto the trolley, the trolley
// driven through both stores. Every seed (thirty, one test case each) ends with all ten
// counted.
class SupplyRunSeeds : public ::testing::TestWithParam<int> {};

TEST_P(SupplyRunSeeds, TheDayThreeSupplyRunCountsEveryCrateInItsStore) {
    std::vector<std::string> steps = {"until day == 3 5", "until queueCount == 0 5",
                                      "until visible:TutorialPointer/pointerButton == true 5",
                                      "click TutorialPointer/pointerButton",
                                      "until tutorialStep == 1 2"};
    Append(steps, Repeat(14, {"try until visible:TutorialPointer/pointerButton == true 6",
                              "try click TutorialPointer/pointerButton"}));
    Append(steps, {"until tutorialStep == 3 10", "try click UIManager/closeButton",
                   "goto RechargeArea", "until tutorialStep == 5 2"});
    Append(steps, Repeat(6, {"try goto ProvisionShelfFront", "try interact ProvisionShelf",
                             "try step 0.6"}));
    Append(steps, Repeat(6, {"try goto FuelShelfFront", "try interact FuelShelf", "try step 0.6"}));
    Append(steps, {"until tutorialStep == 6 5"});
    Append(steps, kDriveThroughBothStores);
    Append(steps, {"until tutorialStep == 9 5"});
    const GameRun r = Play("day3", SaveText(3, Json::object()), steps, GetParam());
    ASSERT_EQ(r.status, 0) << Tail(r.err);
    ASSERT_FALSE(r.supplies.empty());
    ExpectAllAccountedFor(r, 10);
    const Json& last = r.supplies.back();
    EXPECT_EQ(last.at("stored"), 10) << last.dump();
}

INSTANTIATE_TEST_SUITE_P(Seeds, SupplyRunSeeds, ::testing::Range(1, 31));

// Pressing a shelf sends its last crate off; the others keep their places on the shelf, while
// it flies past them and after it landed on the trolley. Each shelf at its top level, with one
// up to its capacity (9) of crates. (Day 3: from day 4 on, automatic supply would take the
// saved crates straight to the stores.)
TEST(SupplyRun, PressingAShelfLeavesTheOtherCratesInTheirSlots) {
    const char* shelves[] = {"ProvisionShelf", "MedkitShelf", "FuelShelf"};
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(std::to_string(n) + " crates on each shelf");
        Json extra = Json::object();
        const std::string built = R"({"built":true,"level":2})";
        const std::string stock = Json({{"stock", n}}).dump();
        extra["ProvisionShelf"] = built;
        extra["MedkitShelf"] = built;
        extra["FuelShelf"] = built;
        extra["ProvisionShelfStock"] = stock;
        extra["MedkitShelfStock"] = stock;
        extra["FuelShelfStock"] = stock;
        std::vector<std::string> steps;
        for (const char* shelf : shelves)
            Append(steps, {std::string("goto ") + shelf + "Front", std::string("interact ") + shelf,
                           "step 0.15", "step 2"});
        const GameRun r = Play("press", SaveText(3, extra), steps, 5);
        ASSERT_EQ(r.status, 0) << Tail(r.err);
        ASSERT_EQ(r.supplies.size(), 1u + 4u * 3u);
        ExpectAllAccountedFor(r, 3 * n);
        const Json& before = r.supplies.front().at("shelfCrates");
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(shelves[s]);
            const Json& start = before.at(shelves[s]);
            ASSERT_EQ(static_cast<int>(start.size()), n);
            // The replies after the flight started (step 0.15) and after it landed (step 2).
            for (int k : {3, 4}) {
                const Json& now = r.supplies[1 + 4 * s + (k - 1)].at("shelfCrates").at(shelves[s]);
                // In flight it may not have left the shelf's trigger yet; landed, it has.
                if (k == 4) {
                    ASSERT_EQ(static_cast<int>(now.size()), n - 1) << now.dump();
                }
                ASSERT_GE(static_cast<int>(now.size()), n - 1) << now.dump();
                for (int i = 0; i < n - 1; ++i)
                    for (int axis = 0; axis < 3; ++axis)
                        EXPECT_NEAR(now[i][axis].get<float>(), start[i][axis].get<float>(), 0.01f)
                            << "crate " << i << " moved";
            }
        }
        EXPECT_EQ(r.supplies.back().at("trolley"), 3);
    }
}

}  // namespace
