// The graphics quality a player picks in the settings: it switches the renderer at once, and the
// next start of the real program draws at the level picked, not the one the device suggests.
#include <gtest/gtest.h>

#include <sstream>

#include "app/Program.h"
#include "engine/io/Preferences.h"
#include "engine/render/Renderer.h"
#include "game/core/QualitySetup.h"
#include "tests/game/core/FrameFixture.h"

namespace fs = std::filesystem;
using namespace gw;

namespace {

class QualityChoiceTest : public gw::testing::FrameFixture {
protected:
    // The chosen level is static and outlives the engine of a single test, so it is cleared on the
    // way in and on the way out.
    void SetUp() override {
        FrameFixture::SetUp();
        QualitySetup::Reset();
    }
    void TearDown() override {
        QualitySetup::Reset();
        FrameFixture::TearDown();
    }
};

// Runs the whole program inside the test process on a script written into its data directory. It
// returns the exit status and hands back normal and error output together, for the failure
// message.
int RunGame(const fs::path& dataDir, const std::string& script, std::string& out) {
    const fs::path file = dataDir / "script.gw";
    gw::testing::WriteAll(file, script);
    // argv points into these two strings, so they must live until RunProgram returns.
    const std::string dir = dataDir.string(), path = file.string();
    const char* argv[] = {"gatewarden", "--headless", "--seed",   "3",
                          "--data-dir", dir.c_str(),  "--script", path.c_str()};
    std::istringstream in;
    std::ostringstream o, e;
    // The 8 is the number of entries in argv and must change with them.
    const int status = app::RunProgram(8, argv, in, o, e);
    out = o.str() + e.str();
    return status;
}

}  // namespace

TEST_F(QualityChoiceTest, AChosenLevelSwitchesTheRendererAtOnceAndIsStored) {
    Renderer& r = Renderer::Get();
    struct Case {
        int level;
        bool shadows;
        int shadowMap;
        int lights;
        int detail;
    };
    // The order matters. Going from 2 down to 1 shows that the shadow map shrinks back from 2048
    // to 1024, and ending on 1 gives the checks below their expected level.
    const Case cases[] = {{0, false, 1024, 4, 1}, {2, true, 2048, 8, 2}, {1, true, 1024, 8, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        QualitySetup::ChooseLevel(c.level);
        EXPECT_EQ(QualitySetup::CurrentLevel(), c.level);
        EXPECT_EQ(Preferences::GetInt(QualitySetup::kQualityKey, -1), c.level);
        EXPECT_EQ(r.shadowsEnabled, c.shadows);
        EXPECT_EQ(r.shadowMapSize, c.shadowMap);
        EXPECT_EQ(r.localLightLimit, c.lights);
        EXPECT_EQ(r.surfaceDetail, c.detail);
    }
    // These are the nearest values on either side of the levels 0 to 2. Neither the level, nor the
    // stored value, nor the renderer may move.
    for (int wrong : {-1, 3}) {
        QualitySetup::ChooseLevel(wrong);
        EXPECT_EQ(QualitySetup::CurrentLevel(), 1) << wrong << " is no level: nothing changes";
        EXPECT_EQ(Preferences::GetInt(QualitySetup::kQualityKey, -1), 1);
        EXPECT_TRUE(r.shadowsEnabled);
    }
}

// Headless the device suggests the middle level; the player's high choice must outlast a
// restart, shown as the current one when the settings open again.
TEST(QualityChoiceAcrossRuns, TheLevelPickedInTheSettingsIsTheOneTheNextStartUses) {
    // Both runs get this one directory. The preference stored in it is what carries the choice
    // from the first run to the second.
    const fs::path dir = gw::testing::FreshTestDir("quality");
    std::string out;
    // One click on the button goes from medium to high, which is stored as level 2.
    ASSERT_EQ(RunGame(dir,
                      "until scene == \"MainMenuScene\" 2\n"
                      "click MainMenu/settingsButton\n"
                      "until text:SettingsMenu/qualityButton == \"Graphics: medium (shadows)\" 1\n"
                      "click SettingsMenu/qualityButton\n"
                      "until pref QualityLevel == 2 0\n",
                      out),
              0)
        << out;
    // The stored level is checked before the settings are opened, so opening them cannot be what
    // set it. Then the button must already read high without a click.
    ASSERT_EQ(RunGame(dir,
                      "until scene == \"MainMenuScene\" 2\n"
                      "until pref QualityLevel == 2 0\n"
                      "click MainMenu/settingsButton\n"
                      "until text:SettingsMenu/qualityButton == "
                      "\"Graphics: high (sharpest shadows)\" 1\n",
                      out),
              0)
        << out;
}
