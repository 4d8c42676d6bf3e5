// The program run twice in one data dir, as a player closes the game and comes back: the
// scripts under tests/scenarios/continue/ drive the real program, headless.
#include <gtest/gtest.h>

#include <sstream>

#include "app/Program.h"
#include "engine/io/Json.h"
#include "engine/io/Paths.h"
#include "tests/game/core/FrameFixture.h"

namespace fs = std::filesystem;
using namespace gw;

namespace {

// The tests run in the source tree (__FILE__ may be relative to the build dir under ccache).
fs::path Script(const std::string& name) {
    return fs::path("tests") / "scenarios" / "continue" / name;
}

int RunGame(const fs::path& dataDir, const fs::path& script, std::string& out) {
    const std::string dir = dataDir.string(), file = script.string();
    const char* argv[] = {"gatewarden", "--headless", "--seed",   "3",
                          "--data-dir", dir.c_str(),  "--script", file.c_str()};
    std::istringstream in;
    std::ostringstream o, e;
    int status = app::RunProgram(8, argv, in, o, e);
    out = o.str() + e.str();
    return status;
}

}  // namespace

TEST(ContinueAcrossRuns, LeavingDayOneAndContinuingResumesItWithTheSameMoney) {
    const fs::path dir = gw::testing::FreshTestDir("continue");
    std::string out;
    ASSERT_EQ(RunGame(dir, Script("leave_day_one.gw"), out), 0) << out;
    EXPECT_EQ(Json::parse(gw::testing::ReadAll(dir / "Save.txt"), nullptr, false),
              Json::parse(R"({"entries":{"Money":"{\"money\":1200}"}})"));
    ASSERT_EQ(RunGame(dir, Script("resume_day_one.gw"), out), 0) << out;
    Paths::SetDataDir({});
}

TEST(ContinueAcrossRuns, ACorruptSaveOffersContinueAndStartsAFreshDayOne) {
    const fs::path dir = gw::testing::FreshTestDir("corrupt");
    std::string out;
    ASSERT_EQ(RunGame(dir, Script("leave_day_one.gw"), out), 0) << out;
    gw::testing::WriteAll(dir / "Save.txt", "{\"entries\":{\"Money\":\"{\\\"mo");
    ASSERT_EQ(RunGame(dir, Script("resume_corrupt.gw"), out), 0) << out;
    EXPECT_EQ(gw::testing::ReadAll(dir / "Save.txt.bad"), "{\"entries\":{\"Money\":\"{\\\"mo");
    EXPECT_EQ(Json::parse(gw::testing::ReadAll(dir / "Save.txt"), nullptr, false),
              Json::parse(R"({"entries":{"Money":"{\"money\":1200}"}})"));
    Paths::SetDataDir({});
}
