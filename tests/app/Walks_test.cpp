// Survivors' walks through the real game, headless: every survivor sent somewhere gets there by
// walking (nobody has to be put on a place), stands on its own place, and a walk a save caught
// unfinished goes on after continuing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "tests/app/ScriptRun.h"

namespace fs = std::filesystem;
using gw::Json;

namespace {

// Standing within this of its place a survivor is on it (Survivor::kOnOwnPlace).
constexpr double kOnPlace = 0.15;

struct GameRun {
    int status = -1;
    std::string err;
    std::vector<Json> replies;  // every command's reply, in order
};

/// Plays `script` in a fresh data dir (holding `save` when it is not empty).
GameRun Play(const std::string& tag, const std::string& save, const std::string& script, int seed) {
    const fs::path dir = gw::testing::FreshDir("walks-" + tag);
    if (!save.empty()) gw::testing::WriteSave(dir, save);
    const gw::testing::ScriptOutput run = gw::testing::RunScript(dir, script, seed);
    fs::remove_all(dir);
    return {run.status, run.err, run.Replies()};
}

std::string Tail(const std::string& text) {
    return text.substr(text.size() > 3000 ? text.size() - 3000 : 0);
}

/// The last `count` survivor records among the replies (of "query survivor ..." and of
/// "until current ..."), in order.
std::vector<Json> Survivors(const GameRun& r, std::size_t count) {
    std::vector<Json> out;
    for (const Json& j : r.replies)
        if (j.contains("value") && j["value"].is_object() && j["value"].contains("profile"))
            out.push_back(j["value"]);
    if (out.size() > count) out.erase(out.begin(), out.end() - static_cast<std::ptrdiff_t>(count));
    return out;
}

/// The "day-checks" replies, in order.
std::vector<Json> DayChecks(const GameRun& r) {
    std::vector<Json> out;
    for (const Json& j : r.replies)
        if (j.contains("value") && j["value"].is_object() && j["value"].contains("placedWalks"))
            out.push_back(j["value"]);
    return out;
}

void ExpectSettledOnItsPlace(const Json& s) {
    SCOPED_TRACE(s.at("profile").at("firstName").get<std::string>());
    EXPECT_EQ(s.at("walkingFor"), 0.0);
    EXPECT_GE(s.at("offPlace").get<double>(), 0.0);
    EXPECT_LE(s.at("offPlace").get<double>(), kOnPlace);
}

// The tutorial's pointers lead the first survivor into quarantine; the player sends the other
// two there as well (a run that once left one of them "walking" for good, seeds 1 and 9).
const char* kDayOneAllToQuarantine = R"(until scene == "MainMenuScene" 2
click MainMenu/newGameButton
until scene == "GameScene" 5
until day == 1 2
until tutorialStep == 1 20
goto CheckpointArea
until tutorialStep == 2 1
lookat DeskView
until queueCount >= 1 30
until visible:TutorialPointer/pointerButton == true 40
click TutorialPointer/pointerButton
until tutorialStep == 4 40
until current != null 0
until visible:TutorialPointer/pointerButton == true 2
click TutorialPointer/pointerButton
until visible:UIManager/closeButton == true 1
until visible:TutorialPointer/pointerButton == true 2
click TutorialPointer/pointerButton
until tutorialStep == 5 1
until visible:TutorialPointer/pointerButton == true 2
click TutorialPointer/pointerButton
until visible:TutorialPointer/pointerButton == true 2
click TutorialPointer/pointerButton
until visible:TutorialPointer/pointerButton == true 2
click TutorialPointer/pointerButton
until quarantined == 1 30
until interactable:CheckpointHud/nextSurvivorButton == true 40
click CheckpointHud/nextSurvivorButton
until tutorialStep == 7 40
until text:InspectionPage/lastNameText != "" 1
until current != null 0
click TabletMenu/tabletButton
until visible:UIManager/closeButton == true 1
click UIManager/tabs/0
click InspectionPage/verdictButtons/0
click InspectionPage/confirmButton
until quarantined == 2 30
until interactable:CheckpointHud/nextSurvivorButton == true 40
click CheckpointHud/nextSurvivorButton
until text:InspectionPage/lastNameText != "" 40
until current != null 0
click TabletMenu/tabletButton
until visible:UIManager/closeButton == true 1
click UIManager/tabs/0
click InspectionPage/verdictButtons/0
click InspectionPage/confirmButton
until quarantined == 3 30
step 20
query survivor quarantine:0
query survivor quarantine:1
query survivor quarantine:2
query day-checks
until tutorialStep == 8 20
interact Bed
until visible:DailyReportScreen/continueButton == true 1
click DailyReportScreen/continueButton
until day == 2 2
query survivor quarantine:0
query survivor quarantine:1
query survivor quarantine:2
quit
)";

class DayOneQuarantine : public ::testing::TestWithParam<int> {};

// Within 20 s of the last verdict all three stand settled, each on its own place in the pen;
// the next morning each has one quarantine day (an unsettled one would still have none).
TEST_P(DayOneQuarantine, AllThreeSentToQuarantineSettleAndCountTheirFirstDay) {
    const GameRun r =
        Play("day1-" + std::to_string(GetParam()), "", kDayOneAllToQuarantine, GetParam());
    ASSERT_EQ(r.status, 0) << Tail(r.err);
    const std::vector<Json> survivors = Survivors(r, 6);
    ASSERT_EQ(survivors.size(), 6u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("day 1, quarantine " + std::to_string(i));
        EXPECT_EQ(survivors[i].at("settledInQuarantine"), true);
        ExpectSettledOnItsPlace(survivors[i]);
    }
    for (int i = 3; i < 6; ++i) {
        SCOPED_TRACE("day 2, quarantine " + std::to_string(i - 3));
        EXPECT_EQ(survivors[i].at("quarantineDays"), 1);
        EXPECT_EQ(survivors[i].at("settledInQuarantine"), true);
    }
    const std::vector<Json> checks = DayChecks(r);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].at("placedWalks"), 0) << checks[0].dump();
    EXPECT_EQ(checks[0].at("ok"), true) << checks[0].dump();
}

INSTANTIATE_TEST_SUITE_P(Seeds, DayOneQuarantine, ::testing::Values(1, 9));

/// A day-6 save with its quarantined man caught on his way into the pen (unsettled, at the
/// quarantine desk) and a resident caught on her way to her resting place (at the block's gate).
std::string SaveWithUnfinishedWalks() {
    std::ifstream in(fs::path("tests") / "scenarios" / "saves" / "day6_quarantine_fever.txt");
    std::stringstream text;
    text << in.rdbuf();
    Json save = Json::parse(text.str());
    Json base = Json::parse(save["entries"]["Base"].get<std::string>());
    Json& penned = base["survivorsInQuarantine"][0];
    penned["settledInQuarantine"] = false;
    penned["position"] = {{"x", -10.9}, {"y", 0.0}, {"z", -7.0}};
    Json& resident = base["survivorsInBase"][0];
    resident["position"] = {{"x", -7.4}, {"y", 0.0}, {"z", 1.0}};
    save["entries"]["Base"] = base.dump();
    return save.dump();
}

// Continued, both walk on: within 20 s the man is settled on a place in the pen (and so will
// count his days again) and the resident stands on her resting place, neither put there.
TEST(UnfinishedWalks, ASaveCaughtWalkingWalksOnAfterContinuing) {
    const std::string script = R"(until scene == "MainMenuScene" 2
until visible:MainMenu/continueButton == true 1
click MainMenu/continueButton
until scene == "GameScene" 5
step 1
query survivor quarantine:0
query survivor resident:0
step 20
query survivor quarantine:0
query survivor resident:0
query day-checks
quit
)";
    const GameRun r = Play("resume", SaveWithUnfinishedWalks(), script, 3);
    ASSERT_EQ(r.status, 0) << Tail(r.err);
    const std::vector<Json> survivors = Survivors(r, 4);
    ASSERT_EQ(survivors.size(), 4u);
    // Restored where the save caught them: walking again.
    EXPECT_EQ(survivors[0].at("settledInQuarantine"), false);
    EXPECT_GT(survivors[0].at("walkingFor").get<double>(), 0.0) << survivors[0].dump();
    EXPECT_GT(survivors[1].at("walkingFor").get<double>(), 0.0) << survivors[1].dump();
    EXPECT_GT(survivors[1].at("offPlace").get<double>(), 1.0);
    // Twenty seconds on: there.
    EXPECT_EQ(survivors[2].at("settledInQuarantine"), true);
    ExpectSettledOnItsPlace(survivors[2]);
    ExpectSettledOnItsPlace(survivors[3]);
    const std::vector<Json> checks = DayChecks(r);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].at("placedWalks"), 0) << checks[0].dump();
}

/// The day-7 arrivals, each sent to the pit as soon as the last one has left the desk.
std::string LiquidateEveryArrival() {
    std::string script = gw::testing::kContinueSavedGame;
    script += "until day == 7 2\n";
    for (int i = 0; i < 8; ++i)
        script += R"(try until interactable:CheckpointHud/nextSurvivorButton == true 40
try click CheckpointHud/nextSurvivorButton
try until text:InspectionPage/lastNameText != "" 40
try click TabletMenu/tabletButton
try click UIManager/tabs/0
try click InspectionPage/verdictButtons/1
try click InspectionPage/confirmButton
try click UIManager/closeButton
)";
    script += "try until queueCount == 0 60\ntry until current == null 30\nstep 12\n";
    script += "query day-checks\nquit\n";
    return script;
}

class PitInTurn : public ::testing::TestWithParam<int> {};

// One sent to the pit while the one before still stands on it walks up behind and is shot
// there: nobody is put on the pit (seeds 11 and 13 once put two and five there).
TEST_P(PitInTurn, ArrivalsSentToThePitOneAfterAnotherAllWalkThere) {
    std::ifstream in(fs::path("tests") / "scenarios" / "saves" / "night_day7.txt");
    std::stringstream save;
    save << in.rdbuf();
    const GameRun r =
        Play("pit-" + std::to_string(GetParam()), save.str(), LiquidateEveryArrival(), GetParam());
    ASSERT_EQ(r.status, 0) << Tail(r.err);
    const std::vector<Json> checks = DayChecks(r);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].at("placedWalks"), 0) << checks[0].dump();
    EXPECT_EQ(checks[0].at("ok"), true) << checks[0].dump();
}

INSTANTIATE_TEST_SUITE_P(Seeds, PitInTurn, ::testing::Values(11, 13));

}  // namespace
