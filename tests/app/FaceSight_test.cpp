// The colour of a face as the player at the desk sees it, through the real game, headless: day
// one's first survivor carries the face tint the tutorial teaches, and `query visible-marks`
// must list it from the desk's view and when the view is turned to the head, whatever the
// face wears (seed 26's survivor wears glasses right across the middle of the face).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "tests/app/ScriptRun.h"

namespace fs = std::filesystem;
using gw::Json;

namespace {

bool ShowsFaceTint(const Json& reply) {
    const Json& sight = reply.at("value");
    for (const Json& t : sight.at("tints"))
        if (t.at("where") == "face" && t.at("category") == 0 && t.at("value") == 1) return true;
    return false;
}

TEST(FaceSight, DayOnesFaceTintIsSeenFromTheDeskAndWhenLookingAtTheHead) {
    for (int seed : {11, 26}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const char* root = std::getenv("GW_TEST_TMP");
        const fs::path dir = (root && *root ? fs::path(root) : fs::temp_directory_path()) /
                             ("face-" + std::to_string(seed) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string script =
            "until scene == \"MainMenuScene\" 2\n"
            "click MainMenu/newGameButton\n"
            "until scene == \"GameScene\" 5\n"
            "until tutorialStep == 1 20\n"
            "goto CheckpointArea\n"
            "until tutorialStep == 2 1\n"
            "lookat DeskView\n"
            "until queueCount >= 1 30\n"
            "until visible:TutorialPointer/pointerButton == true 40\n"
            "click TutorialPointer/pointerButton\n"
            "until tutorialStep == 4 40\n"
            "step 1\n"
            "query visible-marks\n"
            "lookat survivor:current\n"
            "lookat head:current\n"
            "query visible-marks\n"
            "quit\n";
        const gw::testing::ScriptOutput run = gw::testing::RunScript(dir, script, seed);
        fs::remove_all(dir);
        ASSERT_EQ(run.status, 0) << run.out << run.err.substr(0, 2000);
        const std::vector<Json> replies = run.Replies();
        ASSERT_GE(replies.size(), 5u);
        const Json& fromDesk = replies[replies.size() - 5];
        const Json& atHead = replies[replies.size() - 2];
        EXPECT_TRUE(ShowsFaceTint(fromDesk)) << fromDesk.dump();
        EXPECT_TRUE(ShowsFaceTint(atHead)) << atHead.dump();
    }
}

}  // namespace
