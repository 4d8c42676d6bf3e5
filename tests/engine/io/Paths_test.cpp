#include <gtest/gtest.h>

#include "IoTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/io/Paths.h"

namespace fs = std::filesystem;
using namespace gw;
using gw::testing::FreshDir;
using gw::testing::ScopedEnv;
using gw::testing::WriteText;

namespace {

struct PathsTest : ::testing::Test {
    void TearDown() override { Paths::SetDataDir({}); }
};

}  // namespace

TEST_F(PathsTest, DefaultDataDirFollowsXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* expected;  // relative to HOME when it does not start with '/'
    };
    const Case cases[] = {
        {"/srv/xdg", "/srv/xdg/gatewarden"},
        {nullptr, ".local/share/gatewarden"},
        {"", ".local/share/gatewarden"},
        {"relative/dir", ".local/share/gatewarden"},  // not absolute: ignored
    };
    ScopedEnv home("HOME", "/home/tester");
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        fs::path expected = c.expected[0] == '/' ? fs::path(c.expected)
                                                 : fs::path("/home/tester") / c.expected;
        EXPECT_EQ(Paths::DefaultDataDir(), expected) << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)");
        EXPECT_EQ(Paths::DataDir(), expected) << "no override: the default";
    }
}

TEST_F(PathsTest, OverrideIsCreatedOnFirstUseAndClearsBackToDefault) {
    fs::path dir = FreshDir("paths") / "nested" / "data";
    Paths::SetDataDir(dir);
    EXPECT_FALSE(fs::exists(dir));
    EXPECT_EQ(Paths::DataDir(), dir);
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(Paths::DataFile("Save.txt"), dir / "Save.txt");

    ScopedEnv xdg("XDG_DATA_HOME", "/srv/xdg");
    Paths::SetDataDir({});
    EXPECT_EQ(Paths::DataDir(), fs::path("/srv/xdg/gatewarden"));
}

TEST_F(PathsTest, RelativeOverrideIsTakenFromTheWorkingDirectory) {
    const fs::path saved = fs::current_path();
    const fs::path work = FreshDir("paths-cwd");
    fs::current_path(work);
    Paths::SetDataDir("some/rel");
    fs::current_path(saved);  // the override was fixed when it was set
    EXPECT_EQ(Paths::DataDir(), work / "some" / "rel");
    EXPECT_TRUE(fs::is_directory(work / "some" / "rel"));
}

TEST_F(PathsTest, EnsureDataDirReportsADirThatCannotBeMade) {
    fs::path root = FreshDir("paths-bad");
    WriteText(root / "plainfile", "x");
    Paths::SetDataDir(root / "plainfile" / "data");
    std::string error;
    EXPECT_FALSE(Paths::EnsureDataDir(error));
    EXPECT_NE(error.find((root / "plainfile" / "data").string()), std::string::npos) << error;

    Paths::SetDataDir(root / "plainfile");
    error.clear();
    EXPECT_FALSE(Paths::EnsureDataDir(error)) << "a file is not a data dir";
    EXPECT_NE(error.find((root / "plainfile").string()), std::string::npos) << error;

    Paths::SetDataDir(root / "fine");
    error.clear();
    EXPECT_TRUE(Paths::EnsureDataDir(error)) << error;
    EXPECT_TRUE(fs::is_directory(root / "fine"));
    EXPECT_TRUE(fs::is_empty(root / "fine")) << "the write probe is removed";
}

TEST_F(PathsTest, ContentDirIsTheRunningEnginesContent) {
    EXPECT_EQ(Paths::ContentDir(), fs::path(GW_DATA_DIR));
    EngineConfig config;
    config.contentDir = "/opt/content";
    Engine engine(config);
    EXPECT_EQ(Paths::ContentDir(), fs::path("/opt/content"));
    EXPECT_EQ(Paths::ContentFile("names/First.txt"), fs::path("/opt/content/names/First.txt"));
    EXPECT_EQ(Paths::ContentFile("/abs/file.txt"), fs::path("/abs/file.txt"));
}
