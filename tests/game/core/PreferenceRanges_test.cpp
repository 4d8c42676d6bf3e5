// Settings read from a hand-edited preferences file: a value outside its range is the default.
#include <gtest/gtest.h>

#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "game/core/GameUtils.h"
#include "tests/engine/io/IoTestSupport.h"
#include "tests/game/core/FrameFixture.h"

using namespace gw;

namespace {
class PreferenceRangesTest : public gw::testing::FrameFixture {};
}  // namespace

TEST_F(PreferenceRangesTest, SettingsOutOfTheirRangeFallBackToTheirDefaults) {
    // The first row is in range and is kept. The others go wrong in each direction: far out, just
    // out (1.5, -0.01) and of the wrong type. 3e38 still fits a float, so a test for infinity
    // alone would let it through.
    struct Case {
        const char* stored;
        float music, effects, sensitivity;
    } cases[] = {
        {R"({"BGMVolume": 0.25, "SFXVolume": 0.5, "SensitivityKey": 2.5})", 0.25f, 0.5f, 2.5f},
        {R"({"BGMVolume": -1.0, "SFXVolume": 1e30, "SensitivityKey": 3e38})", 1.f, 1.f, 1.f},
        {R"({"BGMVolume": 1.5, "SFXVolume": -0.01, "SensitivityKey": 0.01})", 1.f, 1.f, 1.f},
        {R"({"BGMVolume": "loud", "SFXVolume": null, "SensitivityKey": [2]})", 1.f, 1.f, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        gw::testing::WriteText(Paths::ConfigDir() / Preferences::kFileName, c.stored);
        // The file was written behind the back of Preferences, so it is read again first. Then the
        // values GameUtils holds are dropped, or it could answer with those of the previous row.
        Preferences::Reload();
        GameUtils::ForgetCachedSettings();
        EXPECT_FLOAT_EQ(GameUtils::MusicVolume(), c.music);
        EXPECT_FLOAT_EQ(GameUtils::EffectsVolume(), c.effects);
        EXPECT_FLOAT_EQ(GameUtils::Sensitivity(), c.sensitivity);
    }
}
