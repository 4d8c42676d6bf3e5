/*
 * Checks which preferences file is used when the config dir, an older file in the data dir and the
 * data-dir option compete. The fixture redirects HOME and both XDG dirs below one fresh root,
 * clears the override and reloads, so the first access in a test reads from disk again. Tests can
 * therefore write files after SetUp and still have them seen. Their values differ, so the number
 * that comes back shows which file was read.
 */
#include <gtest/gtest.h>

#include "IoTestSupport.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"

namespace fs = std::filesystem;
using namespace gw;
using gw::testing::FreshDir;
using gw::testing::ReadText;
using gw::testing::ScopedEnv;
using gw::testing::WriteText;

namespace {

// A home with its own XDG dirs, and the preferences store read afresh.
struct PreferencesLocationTest : ::testing::Test {
    // Members are initialized in the order they are declared, so root must stay first: the lines
    // below build on it. They are destroyed in reverse after TearDown, which puts the environment
    // back last.
    fs::path root = FreshDir("prefs-location");
    ScopedEnv home{"HOME", root.c_str()};
    ScopedEnv data{"XDG_DATA_HOME", (root / "data").c_str()};
    ScopedEnv config{"XDG_CONFIG_HOME", (root / "config").c_str()};
    // Old and new file share one name and differ just in the directory, data against config.
    fs::path oldFile = root / "data" / "gatewarden" / Preferences::kFileName;
    fs::path newFile = root / "config" / "gatewarden" / Preferences::kFileName;

    void SetUp() override {
        // The override goes first; with one in place the XDG dirs set above would not be
        // consulted.
        Paths::SetDataDir({});
        Preferences::Reload();
    }
    void TearDown() override {
        Preferences::Reload();
        Paths::SetDataDir({});
    }
};

}  // namespace

TEST_F(PreferencesLocationTest, SavedInTheConfigDir) {
    Preferences::SetInt("QualityLevel", 1);
    ASSERT_TRUE(Preferences::Save());
    EXPECT_NE(ReadText(newFile).find("QualityLevel"), std::string::npos);
    EXPECT_FALSE(fs::exists(oldFile));
}

TEST_F(PreferencesLocationTest, AFileLeftInTheDataDirMovesToTheConfigDir) {
    WriteText(oldFile, R"({"QualityLevel": 2, "GameSave": 1})");
    // Reading is enough to move the file: no Save is called, yet the old file is gone and the new
    // one holds its contents.
    EXPECT_EQ(Preferences::GetInt("QualityLevel"), 2);
    EXPECT_EQ(Preferences::GetInt("GameSave"), 1) << "the saved game stays found";
    EXPECT_FALSE(fs::exists(oldFile));
    EXPECT_NE(ReadText(newFile).find("QualityLevel"), std::string::npos);
}

TEST_F(PreferencesLocationTest, TheConfigDirsFileWinsOverAnOldOne) {
    WriteText(oldFile, R"({"QualityLevel": 2})");
    WriteText(newFile, R"({"QualityLevel": 0})");
    // The default 5 is in neither file, so 0 means the new file, 2 the old one and 5 that none was
    // read.
    EXPECT_EQ(Preferences::GetInt("QualityLevel", 5), 0);
    EXPECT_TRUE(fs::exists(oldFile)) << "an old file beside a newer one is left alone";
}

TEST_F(PreferencesLocationTest, DataDirOptionKeepsThemWithTheSave) {
    WriteText(oldFile, R"({"QualityLevel": 2})");
    const fs::path one = root / "one";
    Paths::SetDataDir(one);
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("QualityLevel", 5), 5) << "the default home is not looked at";
    Preferences::SetInt("QualityLevel", 1);
    ASSERT_TRUE(Preferences::Save());
    EXPECT_TRUE(fs::exists(one / Preferences::kFileName));
    // Saving under the option must not move or delete the file in the default home.
    EXPECT_TRUE(fs::exists(oldFile));
}

// The store keeps where its file is between reads; a new data dir or a new config home must
// still be followed at the next read, without a Reload.
TEST_F(PreferencesLocationTest, FollowsAMovedConfigDirWithoutAReload) {
    // Three stores with different values: 0 in the usual config home, 2 in another one and 1 in
    // the data-dir folder, where the file lies directly and not below "gatewarden".
    WriteText(newFile, R"({"QualityLevel": 0})");
    const fs::path other = root / "other-config";
    WriteText(other / "gatewarden" / Preferences::kFileName, R"({"QualityLevel": 2})");
    const fs::path dataDir = root / "data-dir";
    WriteText(dataDir / Preferences::kFileName, R"({"QualityLevel": 1})");
    // This first read lets the store remember a location; the later ones show that it notices when
    // that is out of date.
    EXPECT_EQ(Preferences::GetInt("QualityLevel", 5), 0);
    {
        // The variable returns to the first config home at the end of the block, which the next
        // read has to follow as well.
        ScopedEnv moved{"XDG_CONFIG_HOME", other.c_str()};
        EXPECT_EQ(Preferences::GetInt("QualityLevel", 5), 2) << "a new config home";
    }
    EXPECT_EQ(Preferences::GetInt("QualityLevel", 5), 0) << "the old config home again";
    Paths::SetDataDir(dataDir);
    EXPECT_EQ(Preferences::GetInt("QualityLevel", 5), 1) << "the data-dir option";
    Paths::SetDataDir({});
    EXPECT_EQ(Preferences::GetInt("QualityLevel", 5), 0) << "the option dropped";
}
