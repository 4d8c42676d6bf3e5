/*
 * Checks the game's shared helpers: money text, volumes and stored settings, surface lookup,
 * random choice, list removal, the velocity that pulls a body to a target, localized text and
 * input readers. Cases that depend on preferences, random numbers or input run in the frame
 * fixture, which gives them a new engine and an empty data dir. Settings are followed from the
 * setter to the preferences, and volumes on to the mixer. Random cases seed the generator first,
 * so their results repeat from run to run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <set>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Preferences.h"
#include "engine/platform/DesktopBindings.h"
#include "game/core/GameUtils.h"
#include "tests/game/core/FrameFixture.h"

using namespace gw;

namespace {
using GameUtilsTest = gw::testing::FrameFixture;
}

TEST(GameUtilsText, MoneyTextColoursSignAndDigits) {
    // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int. Its
    // expected text has a magnitude that int cannot hold either, so the amount cannot simply be
    // negated as an int.
    struct Case {
        int money;
        const char* text;
    } cases[] = {
        {1500, "<color=green>$1500</color>"}, {-250, "<color=red>-$250</color>"},
        {-150, "<color=red>-$150</color>"},   {0, "<color=grey>$0</color>"},
        {1, "<color=green>$1</color>"},       {-2147483647 - 1, "<color=red>-$2147483648</color>"},
    };
    for (const Case& c : cases) EXPECT_EQ(GameUtils::MoneyText(c.money), c.text) << c.money;
}

TEST(GameUtilsAudio, LinearToDecibels) {
    // Zero has no finite logarithm, so it gets the floor of -144 dB. The other values follow 20 *
    // log10(x), which gives -20 dB for 0.1.
    EXPECT_EQ(GameUtils::LinearToDecibels(0.f), -144.f);
    EXPECT_EQ(GameUtils::LinearToDecibels(1.f), 0.f);
    EXPECT_NEAR(GameUtils::LinearToDecibels(0.5f), -6.0206f, 1e-3);
    EXPECT_NEAR(GameUtils::LinearToDecibels(0.1f), -20.f, 1e-4);
}

TEST_F(GameUtilsTest, VolumesReadTheirDefaultWithoutStoringAndDriveTheMixerWhenSet) {
    EXPECT_EQ(GameUtils::MusicVolume(), 1.f);
    EXPECT_EQ(GameUtils::EffectsVolume(), 1.f);
    EXPECT_EQ(GameUtils::Sensitivity(), 1.f);
    // Reading a setting must not write its default: the keys stay absent until a setter is called.
    EXPECT_FALSE(Preferences::HasKey("BGMVolume"));
    EXPECT_FALSE(Preferences::HasKey("SFXVolume"));
    EXPECT_FALSE(Preferences::HasKey("SensitivityKey"));

    struct Case {
        float linear;
        float db;
    } cases[] = {{0.f, -144.f}, {1.f, 0.f}, {0.5f, -6.0206f}};
    for (const Case& c : cases) {
        GameUtils::SetMusicVolume(c.linear);
        GameUtils::SetEffectsVolume(c.linear);
        // 99 is none of the expected levels, so a value that was never filled in cannot pass.
        float music = 99, effects = 99;
        ASSERT_TRUE(AudioMixer::Current().GetFloat("BGMVolume", music));
        ASSERT_TRUE(AudioMixer::Current().GetFloat("SFXVolume", effects));
        EXPECT_NEAR(music, c.db, 1e-3) << c.linear;
        EXPECT_NEAR(effects, c.db, 1e-3) << c.linear;
        // The preference keeps the linear value, while the mixer is given decibels.
        EXPECT_EQ(Preferences::GetFloat("BGMVolume", -1), c.linear);
    }
    GameUtils::SetSensitivity(2.5f);
    EXPECT_EQ(Preferences::GetFloat("SensitivityKey", -1), 2.5f);
}

TEST_F(GameUtilsTest, StoredSettingsComeBackAfterARestart) {
    GameUtils::SetMusicVolume(0.25f);
    GameUtils::SetSensitivity(0.4f);
    // Writes the preferences and forgets the cached settings, so the values below can only come
    // from the store.
    Restart();
    EXPECT_EQ(GameUtils::MusicVolume(), 0.25f);
    EXPECT_EQ(GameUtils::Sensitivity(), 0.4f);
    GameUtils::ApplyMixerVolumes();
    float music = 0;
    AudioMixer::Current().GetFloat("BGMVolume", music);
    // 20 * log10(0.25) is about -12.04 dB.
    EXPECT_NEAR(music, 20 * std::log10(0.25f), 1e-3);
}

TEST(GameUtilsSurfaces, SurfaceIndexTable) {
    // Names are matched exactly, case included: "Drit" gives 3, while "Dirt", "metal" and the
    // empty name get 2, the index of a name not in the table.
    struct Case {
        const char* name;
        int index;
    } cases[] = {{"Metal", 0}, {"Wood", 1}, {"Drit", 3},  {"Rock", 4}, {"Flesh", 5},
                 {"", 2},      {"Dirt", 2}, {"metal", 2}, {"Glass", 2}};
    for (const Case& c : cases) EXPECT_EQ(GameUtils::SurfaceIndex(c.name), c.index) << c.name;
}

TEST_F(GameUtilsTest, ShuffleOfOneElementDrawsNoRandomNumber) {
    Random::Seed(5);
    // The first number after the seed. If the shuffle drew anything, the draw after it would be a
    // later one in the sequence.
    const auto expected = Random::NextUInt();
    Random::Seed(5);
    std::vector<int> one{7};
    GameUtils::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
    EXPECT_EQ(Random::NextUInt(), expected);
}

TEST_F(GameUtilsTest, ShuffleKeepsTheElementsAndIsReproducible) {
    std::vector<int> a{1, 2, 3, 4, 5, 6, 7, 8}, b = a;
    Random::Seed(11);
    GameUtils::Shuffle(a);
    Random::Seed(11);
    GameUtils::Shuffle(b);
    EXPECT_EQ(a, b);
    // Sorting the result shows that no element was lost or doubled, which comparing the two
    // shuffles alone would not.
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_NE(a, sorted) << "seed 11 should move something";
}

TEST_F(GameUtilsTest, RandomItemStaysInsideItsRange) {
    Random::Seed(3);
    const std::vector<int> v{10, 11, 12, 13, 14};
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        // The upper bound is excluded: 1 to 3 means indexes 1 and 2, so the values 11 and 12.
        int x = GameUtils::RandomItem(v, 1, 3);
        EXPECT_TRUE(x == 11 || x == 12) << x;
        seen.insert(GameUtils::RandomItem(v, -1, 3));
    }
    EXPECT_EQ(seen.size(), 5u) << "a negative bound means the whole list";
    auto [item, index] = GameUtils::RandomItemWithIndex(v);
    EXPECT_EQ(item, v[index]);
}

TEST_F(GameUtilsTest, RandomItemOfAnEmptyListIsACallerFault) {
    const std::vector<int> empty;
#ifdef NDEBUG
    // Without assertions an empty list yields a default value, 0 for int, and index -1. With them
    // the call ends the process, and its message must contain "empty".
    EXPECT_EQ(GameUtils::RandomItem(empty), 0);
    EXPECT_EQ(GameUtils::RandomItemWithIndex(empty).second, -1);
#else
    EXPECT_DEATH(GameUtils::RandomItem(empty), "empty");
#endif
}

TEST_F(GameUtilsTest, RemoveIfPresentTakesOnlyTheFirstOccurrence) {
    std::list<int> l{1, 2, 3, 2};
    EXPECT_TRUE(GameUtils::RemoveIfPresent(l, 2));
    // The later 2 stays and the other elements keep their order.
    EXPECT_EQ(l, (std::list<int>{1, 3, 2}));
    EXPECT_FALSE(GameUtils::RemoveIfPresent(l, 9));
    EXPECT_EQ(l.size(), 3u);
}

TEST(GameUtilsPhysics, DriveVelocityClosesTheGapOverTheScaledStep) {
    const Vector3 target(1, 0, 0), source(0, 0, 0), v(0, 2, 0);
    // power <= 1: dt = 0.02 * 50 = 1 s, so full power reaches the gap per second.
    Vector3 full = GameUtils::DriveVelocity(target, source, v, 1.f, 1.f, 0.02f);
    // The gap of 1 m over 1 s gives 1 m/s along x, and the current 2 m/s along y is dropped
    // entirely.
    EXPECT_NEAR(full.x, 1.f, 1e-5);
    EXPECT_NEAR(full.y, 0.f, 1e-5);
    // Half power blends halfway from the current velocity.
    Vector3 half = GameUtils::DriveVelocity(target, source, v, 0.5f, 1.f, 0.02f);
    // Midway between the current (0, 2, 0) and the full-power (1, 0, 0) is (0.5, 1, 0).
    EXPECT_NEAR(half.x, 0.5f, 1e-5);
    EXPECT_NEAR(half.y, 1.f, 1e-5);
    // The carrying pull, power 1.8: dt = 0.02 * (50 - 49 * 0.8) = 0.216 s.
    Vector3 carry = GameUtils::DriveVelocity(target, source, Vector3(0), 1.8f, 1.f, 0.02f);
    EXPECT_NEAR(carry.x, 1.f / 0.216f, 1e-3);
    // Very high powers clamp the step at 5 ms.
    Vector3 hard = GameUtils::DriveVelocity(target, source, Vector3(0), 3.f, 1.f, 0.02f);
    // For power 3 the formula gives 0.02 * (50 - 49 * 2) = -0.96 s, which would push away from the
    // target. The clamp makes it 0.005 s, so 200 m/s.
    EXPECT_NEAR(hard.x, 1.f / 0.005f, 1e-2);
}

TEST_F(GameUtilsTest, LocalizeFindsTheEnglishTextAndFallsBackToTheKey) {
    EXPECT_EQ(GameUtils::Localize("HUD_DAY"), "Day");
    EXPECT_EQ(GameUtils::Localize("REPORT_BASECOST"), "Base upkeep");
    EXPECT_EQ(GameUtils::Localize("NO_SUCH_KEY_ANYWHERE"), "NO_SUCH_KEY_ANYWHERE");
}

TEST_F(GameUtilsTest, InputReadersFollowTheirBindings) {
    platform::RegisterDefaultBindings();
    // Scripted input reaches the readers with the next Step, so each change below is followed by
    // one before it is checked.
    auto& scripted = Input::Scripted();
    scripted.Press("interactButton");
    scripted.Hold("jumpButton");
    scripted.SetAxis("CartHor", 0.5f);
    engine->Step(1 / 60.f);
    EXPECT_TRUE(GameUtils::InteractPressed());
    EXPECT_FALSE(GameUtils::ReleasePressed());
    EXPECT_TRUE(GameUtils::JumpHeld());
    EXPECT_FLOAT_EQ(GameUtils::TrolleyMoveAxis().x, 0.5f);
    // The trolley has an axis of its own: moving it must not move the player as well.
    EXPECT_FLOAT_EQ(GameUtils::MoveAxis().x, 0.f);
    engine->Step(1 / 60.f);
    EXPECT_FALSE(GameUtils::InteractPressed()) << "pressed only in its frame";
    EXPECT_TRUE(GameUtils::JumpHeld());
    scripted.Release("jumpButton");
    scripted.Press("Left Shift");
    engine->Step(1 / 60.f);
    EXPECT_FALSE(GameUtils::JumpHeld());
    EXPECT_TRUE(GameUtils::RunTogglePressed()) << "the keyboard key counts through its binding";
    scripted.Clear();
}
