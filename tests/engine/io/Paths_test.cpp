/*
 * Checks where the program keeps data, config and cache, and where it finds its content. The first
 * three come from XDG variables with a fallback under HOME, unless SetDataDir names one folder for
 * all of them. Content comes from the running Engine if there is one, else from an installed copy
 * beside the executable, else from the source tree at GW_DATA_DIR. The override is shared by the
 * whole process, so the fixture clears it, while ScopedEnv puts the environment back.
 */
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
    // An empty path removes the override. This runs even when a test stops early, so the next one
    // starts from the defaults.
    void TearDown() override { Paths::SetDataDir({}); }
};

}  // namespace

TEST_F(PathsTest, DefaultDirsFollowXdgThenHome) {
    using Getter = fs::path (*)();
    struct Dir {
        const char* variable;
        const char* homeFallback;
        // Works out the default path and pays no heed to an override.
        Getter byDefault;
        // Gives the path really used, override included, and creates the directory.
        Getter inUse;
    };
    const Dir dirs[] = {
        {"XDG_DATA_HOME", ".local/share/gatewarden", &Paths::DefaultDataDir, &Paths::DataDir},
        {"XDG_CONFIG_HOME", ".config/gatewarden", &Paths::DefaultConfigDir, &Paths::ConfigDir},
        {"XDG_CACHE_HOME", ".cache/gatewarden", &Paths::DefaultCacheDir, &Paths::CacheDir},
    };
    // One value for an XDG variable, null meaning unset, and whether it should be followed.
    struct Case {
        const char* xdg;
        bool taken;  // else the dir under HOME
    };
    const Case cases[] = {
        {"/srv/xdg", true},
        {nullptr, false},
        {"", false},
        {"relative/dir", false},  // not absolute: ignored
    };
    const fs::path home = FreshDir("paths-home");
    // Points HOME at the test's own directory, because the fallback directories are really created
    // below.
    ScopedEnv homeEnv("HOME", home.c_str());
    // Three variables times four values. For example, XDG_DATA_HOME=/srv/xdg gives
    // /srv/xdg/gatewarden, while relative/dir gives .local/share/gatewarden under HOME.
    for (const Dir& d : dirs) {
        for (const Case& c : cases) {
            ScopedEnv xdg(d.variable, c.xdg);
            // The taken flag also guards the null case: a path must not be built from a null
            // pointer.
            fs::path expected = c.taken ? fs::path(c.xdg) / "gatewarden" : home / d.homeFallback;
            const std::string label = std::string(d.variable) + "=" + (c.xdg ? c.xdg : "(unset)");
            EXPECT_EQ(d.byDefault(), expected) << label;
            // The accepted value lies outside the test's directory, and asking for the directory
            // in use would try to create it there, so that case checks just the computed path.
            if (!c.taken) {
                EXPECT_EQ(d.inUse(), expected) << label << ", no override: the default";
                EXPECT_TRUE(fs::is_directory(expected)) << label << ": created on first use";
            }
        }
    }
}

TEST_F(PathsTest, OverridePutsDataConfigAndCacheInOneFolder) {
    ScopedEnv data("XDG_DATA_HOME", "/srv/xdg/data");
    ScopedEnv config("XDG_CONFIG_HOME", "/srv/xdg/config");
    ScopedEnv cache("XDG_CACHE_HOME", "/srv/xdg/cache");
    const fs::path dir = FreshDir("paths-one") / "all";
    Paths::SetDataDir(dir);
    EXPECT_TRUE(Paths::HasOverride());
    // The override is used as it is, with no "gatewarden" folder added, unlike the XDG paths.
    EXPECT_EQ(Paths::DataDir(), dir);
    EXPECT_EQ(Paths::ConfigDir(), dir);
    EXPECT_EQ(Paths::CacheDir(), dir);
    Paths::SetDataDir({});
    EXPECT_FALSE(Paths::HasOverride());
    EXPECT_EQ(Paths::DefaultConfigDir(), fs::path("/srv/xdg/config/gatewarden"));
    EXPECT_EQ(Paths::DefaultCacheDir(), fs::path("/srv/xdg/cache/gatewarden"));
}

TEST_F(PathsTest, OverrideIsCreatedOnFirstUseAndClearsBackToDefault) {
    fs::path dir = FreshDir("paths") / "nested" / "data";
    Paths::SetDataDir(dir);
    // Setting the override creates nothing; the DataDir call below makes both missing levels.
    EXPECT_FALSE(fs::exists(dir));
    EXPECT_EQ(Paths::DataDir(), dir);
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(Paths::DataFile("Save.txt"), dir / "Save.txt");

    ScopedEnv xdg("XDG_DATA_HOME", "/srv/xdg");
    Paths::SetDataDir({});
    EXPECT_EQ(Paths::DataDir(), fs::path("/srv/xdg/gatewarden"));
}

TEST_F(PathsTest, RelativeOverrideIsTakenFromTheWorkingDirectory) {
    // The working directory belongs to the whole process. It is put back before the checks, so the
    // expected path can only match if SetDataDir had already made the override absolute.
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
    // A regular file as the parent makes creation fail whatever the user's permissions, so this
    // also holds when the tests run as root.
    Paths::SetDataDir(root / "plainfile" / "data");
    std::string error;
    EXPECT_FALSE(Paths::EnsureDataDir(error));
    EXPECT_NE(error.find((root / "plainfile" / "data").string()), std::string::npos) << error;

    Paths::SetDataDir(root / "plainfile");
    // The earlier message contains this shorter path as well, so without clearing it the search
    // below could succeed on old text.
    error.clear();
    EXPECT_FALSE(Paths::EnsureDataDir(error)) << "a file is not a data dir";
    EXPECT_NE(error.find((root / "plainfile").string()), std::string::npos) << error;

    Paths::SetDataDir(root / "fine");
    error.clear();
    EXPECT_TRUE(Paths::EnsureDataDir(error)) << error;
    EXPECT_TRUE(fs::is_directory(root / "fine"));
    EXPECT_TRUE(fs::is_empty(root / "fine")) << "the write probe is removed";
}

TEST_F(PathsTest, ContentIsFoundBesideTheExecutableElseInTheSourceTree) {
    const fs::path prefix = FreshDir("paths-prefix") / "opt" / "gw";
    const fs::path bin = prefix / "bin";
    // The install location is given relative to the bin directory. Normalizing removes steps such
    // as "..", since paths are compared as text and not by what they point to.
    const fs::path installed = (bin / Paths::InstalledContentFromBin()).lexically_normal();
    fs::create_directories(bin);
    EXPECT_EQ(Paths::FindContentDir(bin), fs::path(GW_DATA_DIR)) << "nothing installed yet";
    fs::create_directories(installed);
    EXPECT_EQ(Paths::FindContentDir(bin), fs::path(GW_DATA_DIR)) << "a folder without scenes";
    // The scenes folder is what marks a directory as content; the same directory without it was
    // passed over just above.
    fs::create_directories(installed / "scenes");
    EXPECT_EQ(Paths::FindContentDir(bin), installed);

    // A moved install finds its own copy, not the one it was installed with.
    const fs::path moved = prefix.parent_path() / "moved";
    // Moves bin and content together, so the relative step between them still holds at the new
    // place.
    fs::rename(prefix, moved);
    EXPECT_EQ(Paths::FindContentDir(moved / "bin"),
              (moved / "bin" / Paths::InstalledContentFromBin()).lexically_normal());

    // A test program is not installed: the source tree's content.
    EXPECT_EQ(Paths::DefaultContentDir(), fs::path(GW_DATA_DIR));
    EXPECT_FALSE(Paths::ExecutableDir().empty());
}

TEST_F(PathsTest, ContentDirIsTheRunningEnginesContent) {
    // No engine is running yet, so the default applies; the Engine below takes over while it
    // lives.
    EXPECT_EQ(Paths::ContentDir(), fs::path(GW_DATA_DIR));
    EngineConfig config;
    config.contentDir = "/opt/content";
    Engine engine(config);
    EXPECT_EQ(Paths::ContentDir(), fs::path("/opt/content"));
    EXPECT_EQ(Paths::ContentFile("names/First.txt"), fs::path("/opt/content/names/First.txt"));
    // A relative name is joined to the content directory, while an absolute one comes back
    // unchanged.
    EXPECT_EQ(Paths::ContentFile("/abs/file.txt"), fs::path("/abs/file.txt"));
}
