// Supply crates through the real game, headless: continued from a save at the start of a day,
// the player takes crates off the delivery shelves onto the trolley and drives it through the
// stores. After every step the "supplies" query must account for every crate bought (on a
// shelf, counted in a store, aboard, flying, in the hands or on the ground inside the base)
// and none may be lost; at the end every crate is counted in its store.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "tests/app/ScriptRun.h"

namespace fs = std::filesystem;
using gw::Json;

namespace {

struct GameRun {
    int status = -1;
    std::string err;
    std::vector<Json> supplies;  // every reply of "query supplies", in order
    Json dayChecks;              // the reply of "query day-checks" at the end
};

/// Continues the game saved in `dir` and plays `steps`, querying the crates after each of them
/// (and "day-checks" after the last).
GameRun PlayIn(const fs::path& dir, const std::vector<std::string>& steps, int seed) {
    std::string script =
        std::string(gw::testing::kContinueSavedGame) + "step 0.5\nquery supplies\n";
    for (const std::string& step : steps) script += step + "\nquery supplies\n";
    script += "query day-checks\nquit\n";
    const gw::testing::ScriptOutput run = gw::testing::RunScript(dir, script, seed);
    GameRun r;
    r.status = run.status;
    const std::vector<Json> replies = run.Replies();
    // What went wrong shows in the last reply (a script line that failed) and in the log.
    r.err = run.err + (replies.empty() ? std::string() : "\nlast reply: " + replies.back().dump());
    for (const Json& j : replies) {
        if (!j.contains("value") || !j["value"].is_object()) continue;
        if (j["value"].contains("shelfCrates")) r.supplies.push_back(j["value"]);
        if (j["value"].contains("placedWalks")) r.dayChecks = j["value"];
    }
    return r;
}

/// The same from `save` in a fresh data dir.
GameRun Play(const std::string& tag, const std::string& save, const std::vector<std::string>& steps,
             int seed) {
    const fs::path dir = gw::testing::FreshDir("supply-run-" + tag);
    gw::testing::WriteSave(dir, save);
    GameRun r = PlayIn(dir, steps, seed);
    fs::remove_all(dir);
    return r;
}

/// A save at the start of `day` with 5000 and the given extra entries (JSON text values).
std::string SaveText(int day, const Json& extra) {
    return gw::testing::SaveAtStartOf(day, 5000, extra);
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
                   "goto EvacuationQueueAnchor", "until tutorialStep == 5 2"});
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

// With automatic supply switched off, the order stands on the shelves: three provision and two
// fuel crates bought; one sent onto the
// trolley, taken off it and dropped on the ground; a fuel crate sent onto the trolley; the last
// press leaves a provision crate flying as the player turns away.
const std::vector<std::string> kBuyAndSpreadTheCrates = {
    "click TabletMenu/tabletButton",
    "click UIManager/tabs/2",
    "click SuppliesPage/orderButton",
    "until visible:SuppliesPage/buyButton == true 0",
    "click SuppliesPage/orderView/rows/provisionRow/plusButton",
    "click SuppliesPage/orderView/rows/provisionRow/plusButton",
    "click SuppliesPage/orderView/rows/provisionRow/plusButton",
    "click SuppliesPage/orderView/rows/fuelRow/plusButton",
    "click SuppliesPage/orderView/rows/fuelRow/plusButton",
    "click SuppliesPage/buyButton",
    "try click UIManager/closeButton",
    "until supplies shelves == 5 5",
    "goto ProvisionShelfFront",
    "interact ProvisionShelf",
    "step 2",
    "interact crate:trolley",
    "goto EvacuationQueueAnchor",
    "lookat crate:hands",
    "step 0.5",
    "press interactButton",
    "step 1.5",
    "goto FuelShelfFront",
    "interact FuelShelf",
    "step 2",
    "goto ProvisionShelfFront",
    "interact ProvisionShelf",
    "step 0.3",
};

// Day 4's three survivors sent to the block, so that the bed can end the day.
const std::vector<std::string> kSendTheQueueToTheBlock = [] {
    std::vector<std::string> steps = {"until day == 4 1"};
    for (int i = 0; i < 3; ++i)
        Append(steps, {"until interactable:CheckpointHud/nextSurvivorButton == true 60",
                       "click CheckpointHud/nextSurvivorButton",
                       "until text:InspectionPage/lastNameText != \"\" 40",
                       "click TabletMenu/tabletButton", "click UIManager/tabs/0",
                       "click InspectionPage/verdictButtons/2",
                       "click InspectionPage/confirmButton", "step 1"});
    Append(steps, {"until queueCount == 0 0", "until residents == 3 30"});
    return steps;
}();

/// Crates on the shelves, aboard the trolley, flying and on the ground.
int Spread(const Json& s) {
    return s.at("shelves").get<int>() + s.at("trolley").get<int>() + s.at("inFlight").get<int>() +
           s.at("ground").get<int>();
}

// Day 4 (its bed ends the day without a night), the crates spread over the base when the day
// ends, and the game continued the next morning:
// every crate bought is still there (on its shelf, aboard the trolley, on the ground or counted
// in a store), and the day's checks hold on both days. Left before the next day's save instead,
// the day starts again from its saved stock without them, and their money is given back.
TEST(SupplyRun, CratesOnTheirWayWhenTheDayEndsAreThereTheNextMorning) {
    struct Case {
        const char* label;
        bool toBed;
    };
    for (const Case& c : {Case{"to bed", true}, Case{"left before bed", false}}) {
        SCOPED_TRACE(c.label);
        const fs::path dir =
            gw::testing::FreshDir(std::string("supply-day-end-") + (c.toBed ? "bed" : "left"));
        gw::testing::WriteSave(dir, SaveText(4, Json::object()));
        // Automatic supply off first: it would order for the day's residents itself.
        std::vector<std::string> steps = {"until day == 4 1", "step 0.5",
                                          "click CheckpointHud/autoSupplyButton"};
        if (c.toBed) Append(steps, kSendTheQueueToTheBlock);
        Append(steps, kBuyAndSpreadTheCrates);
        if (c.toBed)
            Append(steps, {"goto PlayerStartPoint", "interact Bed",
                           "until visible:DailyReportScreen/continueButton == true 2",
                           "click DailyReportScreen/continueButton", "until day == 5 2"});
        const GameRun day = PlayIn(dir, steps, 3);
        ASSERT_EQ(day.status, 0) << Tail(day.err);
        ExpectAllAccountedFor(day, 5);
        // Before the bed (or the leaving) they were spread as meant: two on the shelves, one
        // aboard, one on the ground, one flying.
        const Json& spread = day.supplies[day.supplies.size() - (c.toBed ? 6 : 1)];
        EXPECT_EQ(spread.at("ground"), 1) << spread.dump();
        EXPECT_EQ(spread.at("inFlight"), 1) << spread.dump();
        EXPECT_EQ(spread.at("trolley"), 1) << spread.dump();
        EXPECT_EQ(Spread(spread), 5) << spread.dump();
        EXPECT_TRUE(day.dayChecks.value("ok", false)) << day.dayChecks.dump();

        const std::vector<std::string> next =
            c.toBed ? std::vector<std::string>{"until day == 5 1", "until supplies stored == 5 20"}
                    : std::vector<std::string>{"until day == 4 1", "until money == 5000 0"};
        const GameRun after = PlayIn(dir, next, 3);
        fs::remove_all(dir);
        ASSERT_EQ(after.status, 0) << Tail(after.err);
        ExpectAllAccountedFor(after, c.toBed ? 5 : 0);
        EXPECT_EQ(after.supplies.back().at("total"), c.toBed ? 5 : 0);
        for (const char* kind : {"provisions", "fuel"}) {
            SCOPED_TRACE(kind);
            EXPECT_EQ(after.supplies.back().at("kinds").at(kind).at("restored"),
                      !c.toBed                      ? 0
                      : std::string(kind) == "fuel" ? 2
                                                    : 3);
        }
        EXPECT_TRUE(after.dayChecks.value("ok", false)) << after.dayChecks.dump();
    }
}

}  // namespace
