// The tutorial as a new player meets it, through the real game, headless: each pointer that asks
// for a press shows up as the line asking for it begins (not seconds later, with the player
// left looking at a dimmed screen), and day one's lesson survivor shows its teaching mark where
// the camera at the desk can see it.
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
    std::vector<Json> replies;  // one per script line, in order
};

/// Plays `lines` from the main menu: a new game, or the saved start of `savedDay`.
GameRun Play(const std::vector<std::string>& lines, int seed, int savedDay = 0) {
    const fs::path dir = gw::testing::FreshDir("tutorial-" + std::to_string(seed));
    std::string script;
    if (savedDay > 0) {
        gw::testing::WriteSave(dir, gw::testing::SaveAtStartOf(savedDay, 1200));
        script = gw::testing::kContinueSavedGame;
    } else {
        script =
            "until scene == \"MainMenuScene\" 2\nclick MainMenu/newGameButton\n"
            "until scene == \"GameScene\" 5\n";
    }
    for (const std::string& line : lines) script += line + "\n";
    script += "quit\n";
    const gw::testing::ScriptOutput run = gw::testing::RunScript(dir, script, seed);
    fs::remove_all(dir);
    return {run.status, run.err, run.Replies()};
}

std::string Tail(const GameRun& r) {
    std::string replies;
    for (std::size_t i = r.replies.size() > 4 ? r.replies.size() - 4 : 0; i < r.replies.size(); ++i)
        replies += r.replies[i].dump() + "\n";
    return replies + r.err.substr(r.err.size() > 2000 ? r.err.size() - 2000 : 0);
}

const char* const kPointerShown = "until visible:TutorialPointer/pointerButton == true 15";
const char* const kClickPointer = "click TutorialPointer/pointerButton";

// A line asking for a press and what leads up to it. The game time at which `lineStarts`
// (a wait for the line's tutorial step) came true is the line's start; the pointer must follow
// within a fraction of a second, and clicking it must do what the line asked.
struct PressStep {
    const char* name;
    int savedDay;  // 0: a new game
    std::vector<std::string> before;
    std::string lineStarts;
    std::string afterClick;  // the press took effect
};

const std::vector<std::string> kToTheDesk = {"until tutorialStep == 1 20", "goto CheckpointArea",
                                             "lookat DeskView"};

std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const PressStep kPressSteps[] = {
    // Walking up to the desk asks for the first survivor: the pointer comes with the words,
    // even while that survivor still walks up to the head of the queue.
    {"next survivor", 0, kToTheDesk, "until tutorialStep == 2 2", "until tutorialStep == 3 1"},
    // The survivor at the desk: open the tablet.
    {"tablet", 0, Then(kToTheDesk, {"until tutorialStep == 2 2", kPointerShown, kClickPointer}),
     "until tutorialStep == 4 40", "until visible:UIManager/closeButton == true 1"},
    // Day three: the tablet opens on the shop, and its first line leads to the order button.
    {"shop order",
     3,
     {kPointerShown, kClickPointer},
     "until tutorialStep == 1 2",
     "until visible:TutorialPointer/pointerButton == true 1"},
};

class TutorialPointerTiming : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(TutorialPointerTiming, ThePointerComesAsItsLineBegins) {
    const PressStep& press = kPressSteps[std::get<0>(GetParam())];
    const int seed = std::get<1>(GetParam());
    SCOPED_TRACE(std::string(press.name) + ", seed " + std::to_string(seed));
    std::vector<std::string> lines = press.before;
    lines.push_back(press.lineStarts);
    lines.push_back(kPointerShown);
    lines.push_back(kClickPointer);
    lines.push_back(press.afterClick);
    const GameRun r = Play(lines, seed, press.savedDay);
    ASSERT_EQ(r.status, 0) << Tail(r);
    // Replies: the script's start (three or four lines), `before`, then the four lines above
    // and the quit.
    const std::size_t start = press.savedDay > 0 ? 4 : 3;
    ASSERT_EQ(r.replies.size(), start + press.before.size() + 5);
    const Json& line = r.replies[start + press.before.size()];
    const Json& pointer = r.replies[start + press.before.size() + 1];
    const float delay = pointer.at("time").get<float>() - line.at("time").get<float>();
    EXPECT_LE(delay, 0.25f) << "the pointer came " << delay << " s after its line began";
    EXPECT_GE(delay, 0.f);
}

INSTANTIATE_TEST_SUITE_P(PressSteps, TutorialPointerTiming,
                         ::testing::Combine(::testing::Range(0, 3), ::testing::Values(4, 11, 19)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             std::string name = kPressSteps[std::get<0>(info.param)].name;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name + "_seed" + std::to_string(std::get<1>(info.param));
                         });

// Day one's survivors at the desk, each looked at as it stands there: the third, the lesson's
// infected one, shows its definite mark, which a player must be able to see without the lamp. Seeds
// whose mark used to land under clothing or on the side of an arm turned away from the desk.
class LessonMark : public ::testing::TestWithParam<int> {};

TEST_P(LessonMark, TheLessonSurvivorShowsItsMarkAtTheDesk) {
    const std::vector<std::string> atTheDesk = {"until text:InspectionPage/lastNameText != \"\" 40",
                                                "step 2", "query visible-marks all",
                                                "query survivor current"};
    const std::vector<std::string> admit = {
        "click TabletMenu/tabletButton",
        "click UIManager/tabs/0",
        "click InspectionPage/verdictButtons/2",
        "click InspectionPage/confirmButton",
        "until interactable:CheckpointHud/nextSurvivorButton == true 40",
        "click CheckpointHud/nextSurvivorButton"};
    std::vector<std::string> lines = Then(kToTheDesk, {kPointerShown, kClickPointer});
    lines = Then(lines, {"until tutorialStep == 4 40"});
    // The first one's lesson (tick its tint, quarantine it) through the pointers.
    for (int i = 0; i < 5; ++i)
        lines =
            Then(lines, {"until visible:TutorialPointer/pointerButton == true 2", kClickPointer});
    lines = Then(lines, {"until quarantined == 1 30",
                         "until interactable:CheckpointHud/nextSurvivorButton == true 40",
                         "click CheckpointHud/nextSurvivorButton"});
    lines = Then(lines, atTheDesk);
    lines = Then(lines, admit);
    lines = Then(lines, atTheDesk);
    const GameRun r = Play(lines, GetParam());
    ASSERT_EQ(r.status, 0) << Tail(r);

    std::vector<Json> sights, survivors;
    for (const Json& reply : r.replies) {
        if (!reply.contains("value") || !reply["value"].is_object()) continue;
        if (reply["value"].contains("marks")) sights.push_back(reply["value"]);
        if (reply["value"].contains("profile")) survivors.push_back(reply["value"]);
    }
    ASSERT_EQ(sights.size(), 2u);
    ASSERT_EQ(survivors.size(), 2u);

    // The third: infected, with the definite MarkB and nothing else, and that mark in view.
    const Json& lesson = survivors[1];
    ASSERT_TRUE(lesson.at("profile").at("isInfected").get<bool>()) << lesson.dump();
    ASSERT_EQ(lesson.at("trueDefiniteInfectors"), Json::array({3})) << lesson.dump();
    const Json& marks = sights[1].at("marks");
    ASSERT_EQ(marks.size(), 1u) << sights[1].dump();
    EXPECT_EQ(marks[0].at("category"), 2);
    EXPECT_EQ(marks[0].at("value"), 3);
    EXPECT_TRUE(marks[0].at("visible").get<bool>()) << sights[1].dump();
}

INSTANTIATE_TEST_SUITE_P(Seeds, LessonMark, ::testing::Values(1, 5, 11, 13, 15, 26, 30, 41, 45));

}  // namespace
