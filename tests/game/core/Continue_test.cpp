// The program run twice in one data dir, as a player closes the game and comes back: the
// scripts under tests/scenarios/continue/ drive the real program, headless.
#include <gtest/gtest.h>

#include <sstream>

#include "app/Program.h"
#include "engine/io/Json.h"
#include "engine/io/Paths.h"
#include "tests/engine/io/IoTestSupport.h"
#include "tests/game/core/FrameFixture.h"

namespace fs = std::filesystem;
using namespace gw;

namespace {

// The tests run in the source tree (__FILE__ may be relative to the build dir under ccache).
fs::path Script(const std::string& name) {
    return fs::path("tests") / "scenarios" / "continue" / name;
}

// Runs the whole program in this process with a fixed seed and returns its exit status. `out` is
// overwritten with the standard output followed by the error output, so a failed assertion can
// print both.
int RunGame(const fs::path& dataDir, const fs::path& script, std::string& out) {
    // Named strings, because argv holds pointers into them until RunProgram returns.
    const std::string dir = dataDir.string(), file = script.string();
    const char* argv[] = {"gatewarden", "--headless", "--seed",   "3",
                          "--data-dir", dir.c_str(),  "--script", file.c_str()};
    std::istringstream in;
    std::ostringstream o, e;
    // 8 is the number of entries in argv and has to change with that list.
    int status = app::RunProgram(8, argv, in, o, e);
    out = o.str() + e.str();
    return status;
}

}  // namespace

TEST(ContinueAcrossRuns, LeavingDayOneAndContinuingResumesItWithTheSameMoney) {
    const fs::path dir = gw::testing::FreshTestDir("continue");
    std::string out;
    ASSERT_EQ(RunGame(dir, Script("leave_day_one.gw"), out), 0) << out;
    // Compared as parsed JSON, so spacing and key order do not matter. The Money value is itself
    // JSON text, and a run left on day one stores no Day entry.
    EXPECT_EQ(Json::parse(gw::testing::ReadAll(dir / "Save.txt"), nullptr, false),
              Json::parse(R"({"entries":{"Money":"{\"money\":1200}"}})"));
    // The second run finds the first one's save only because both are given the same directory.
    ASSERT_EQ(RunGame(dir, Script("resume_day_one.gw"), out), 0) << out;
    // The data dir is process-wide, so it is cleared for the tests that follow.
    Paths::SetDataDir({});
}

TEST(ContinueAcrossRuns, ACorruptSaveOffersContinueAndStartsAFreshDayOne) {
    const fs::path dir = gw::testing::FreshTestDir("corrupt");
    std::string out;
    ASSERT_EQ(RunGame(dir, Script("leave_day_one.gw"), out), 0) << out;
    // Cut off in the middle of the money record, as by a write that never finished.
    gw::testing::WriteAll(dir / "Save.txt", "{\"entries\":{\"Money\":\"{\\\"mo");
    ASSERT_EQ(RunGame(dir, Script("resume_corrupt.gw"), out), 0) << out;
    const auto kept = gw::testing::FilesLike(dir, "Save.txt.", ".bad");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(gw::testing::ReadAll(kept[0]), "{\"entries\":{\"Money\":\"{\\\"mo");
    EXPECT_EQ(Json::parse(gw::testing::ReadAll(dir / "Save.txt"), nullptr, false),
              Json::parse(R"({"entries":{"Money":"{\"money\":1200}"}})"));
    Paths::SetDataDir({});
}

TEST(ContinueAcrossRuns, ARunThatCouldNotSaveItsLastStateExitsNonZero) {
    const fs::path dir = gw::testing::FreshTestDir("unsaved");
    fs::create_directories(dir / "Save.txt");  // in the way of every save
    std::string out;
    EXPECT_EQ(RunGame(dir, Script("leave_day_one.gw"), out), 1) << out;
    EXPECT_NE(out.find("the game could not be saved: Is a directory"), std::string::npos) << out;

    // Removes only an empty directory, so this also shows that the failed run put nothing inside
    // it. With the way clear, the same script exits with 0.
    fs::remove(dir / "Save.txt");
    EXPECT_EQ(RunGame(dir, Script("leave_day_one.gw"), out), 0) << out;
    Paths::SetDataDir({});
}
