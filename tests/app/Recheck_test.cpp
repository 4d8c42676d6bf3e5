// Calling a survivor back out of a crowded quarantine pen, through the real game, headless: a
// played day-2 save holds three survivors in the pen from day 1. `interact-near` walks into the
// pen only until the one called is within easy reach with nobody in front, as a player stops
// short of the crowd, instead of pushing up to it between the others; the press reaches the
// one named, who then walks out to the check.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "tests/app/ScriptRun.h"

namespace fs = std::filesystem;
using gw::Json;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string NameOf(const Json& survivor) {
    const Json& p = survivor.at("value").at("profile");
    return p.at("firstName").get<std::string>() + " " + p.at("lastName").get<std::string>();
}

TEST(QuarantineRecheck, InteractNearCallsTheNamedSurvivorFromOutsideTheCrowd) {
    const fs::path dir = gw::testing::FreshDir("recheck");
    gw::testing::WriteSave(
        dir, ReadFile(fs::path("tests") / "app" / "saves" / "day2_three_in_quarantine.txt"));
    const std::string script = std::string(gw::testing::kContinueSavedGame) +
                               "until day == 2 2\n"
                               "until quarantined == 3 5\n"
                               "step 3\n"
                               "query survivor quarantine:1\n"          // 0: who is called
                               "interact-near survivor:quarantine:1\n"  // 1
                               "query survivor current\n"               // 2
                               "lookat survivor:current\n"              // 3: right after
                               "lookat survivor:quarantine:0\n"         // 4: the two left
                               "lookat survivor:quarantine:1\n"         // 5
                               "until quarantined == 2 1\n"
                               "quit\n";
    const gw::testing::ScriptOutput run = gw::testing::RunScript(dir, script, 9);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    std::vector<Json> replies = run.Replies();
    // The continue lines answer first.
    const std::size_t first = replies.size() - 8;
    ASSERT_GE(replies.size(), 8u);
    const Json& called = replies[first];
    const Json& press = replies[first + 1];
    ASSERT_TRUE(press.at("ok").get<bool>()) << press.dump();
    EXPECT_FALSE(press.at("placed").get<bool>()) << "the walk was blocked: " << press.dump();
    EXPECT_EQ(NameOf(replies[first + 2]), NameOf(called));

    // Pressed from within easy reach (the interactor reaches 3 m from the view), not from up
    // against the body: a plain interact walks on to 0.75 m from its collider, 1.5 m from the
    // view here, with the other two 1.7-1.8 m away.
    const double reach = replies[first + 3].at("distance").get<double>();
    EXPECT_LE(reach, 2.3);
    EXPECT_GE(reach, 1.8) << "walked up to the body";
    for (std::size_t i : {first + 4, first + 5}) {
        SCOPED_TRACE(replies[i].dump());
        EXPECT_GE(replies[i].at("distance").get<double>(), 1.9) << "walked in among the others";
    }
}

}  // namespace
