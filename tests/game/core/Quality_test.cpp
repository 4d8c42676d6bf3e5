/*
 * Follows the graphics quality from the facts about a device to their effect. Classify turns chip
 * and model names into tier flags, FirstRunLevel turns a tier into a level from 0 to 2, and the
 * QualitySetup component stores that level or takes over a valid one it finds in the preferences.
 * Other tests cover the design size and what a level does to particle objects and lit materials.
 * The level and the target size are static, so the fixture resets them around each of its tests.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/io/Preferences.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/DeviceTier.h"
#include "game/core/ParticleSwitch.h"
#include "game/core/QualitySetup.h"
#include "game/core/ShaderDowngrade.h"
#include "tests/game/core/FrameFixture.h"

using namespace gw;

namespace {

// Describes a device by its chip name. The defaults, Android with instancing, are the case where
// the name alone decides.
DeviceFacts Chip(const char* name, bool android = true, bool instancing = true) {
    DeviceFacts f;
    f.isAndroid = android;
    f.chipName = name;
    f.supportsInstancing = instancing;
    return f;
}

class QualityTest : public gw::testing::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        // Without this a size or level set by an earlier test would still stand, and the test that
        // expects a target size of 0 would depend on the order of the tests.
        QualitySetup::Reset();
    }
    void TearDown() override {
        QualitySetup::Reset();
        FrameFixture::TearDown();
    }
};

}  // namespace

TEST(DeviceTierTable, ChipAndModelNames) {
    // High and low are separate flags, and a device with neither is in the middle. Adreno 618 is
    // such a device, but the same chip without instancing is low. The last row is low off Android
    // too, with no instancing and an empty name.
    struct Case {
        DeviceFacts facts;
        bool high, low;
    } cases[] = {
        {Chip("Adreno (TM) 650"), true, false},
        {Chip("Adreno (TM) 618"), false, false},
        {Chip("Adreno (TM) 505"), false, true},
        {Chip("Adreno (TM) 618", true, false), false, true},  // no instancing
        {Chip("Adreno 6505"), true, true},                    // both lists match: both flags
        {Chip("Mali-G78 MP14"), true, false},
        {Chip("Mali-G76 MP10"), false, false},
        {Chip("Mali-T880"), false, true},
        {Chip("PowerVR Rogue GE8320"), false, true},
        {Chip("PowerVR Rogue GE8320", false), false, false},  // only on Android
        {Chip("Samsung Xclipse 920"), true, false},
        {Chip("llvmpipe (LLVM 15.0.6, 256 bits)", false), false, false},
        {Chip("", false, false), false, true},
    };
    for (const Case& c : cases) {
        DeviceTier t = DeviceTier::Classify(c.facts);
        EXPECT_EQ(t.isHighTier, c.high) << c.facts.chipName;
        EXPECT_EQ(t.isLowTier, c.low) << c.facts.chipName;
    }
    // The model name decides here even though isIOS is false: iPhone14,2 is high and iPhone5,1 is
    // low. Further down isIOS is enough for high with no model set.
    DeviceFacts phone;
    phone.isIOS = false;
    phone.model = "iPhone14,2";
    EXPECT_TRUE(DeviceTier::Classify(phone).isHighTier);
    phone.model = "iPhone5,1";
    EXPECT_TRUE(DeviceTier::Classify(phone).isLowTier);
    DeviceFacts ios;
    ios.isIOS = true;
    EXPECT_TRUE(DeviceTier::Classify(ios).isHighTier);
}

TEST(QualityLevels, FirstRunLevelByTier) {
    EXPECT_EQ(QualitySetup::FirstRunLevel(DeviceTier::Classify(Chip("Adreno 650")), true), 2);
    EXPECT_EQ(QualitySetup::FirstRunLevel(DeviceTier::Classify(Chip("Adreno 618")), true), 1);
    EXPECT_EQ(QualitySetup::FirstRunLevel(DeviceTier::Classify(Chip("Adreno 505")), true), 0);
    // A tier without flags gets level 0 when the second argument is false, while Adreno 618, which
    // has no flags either, gets 1 when it is true.
    EXPECT_EQ(QualitySetup::FirstRunLevel(DeviceTier{}, false), 0);
    // This renderer is neither high nor low in the table above, so it would land on level 1. Being
    // marked as software takes it down to 0.
    const DeviceTier cpu = DeviceTier::Classify(Chip("llvmpipe (LLVM 15.0.6, 256 bits)", false));
    EXPECT_TRUE(cpu.isSoftware);
    EXPECT_TRUE(DeviceTier::Classify(Chip("softpipe", false)).isSoftware);
    EXPECT_EQ(QualitySetup::FirstRunLevel(cpu, true), 0);
    // "Mesa" in the name of a real graphics chip must not count as software.
    EXPECT_FALSE(DeviceTier::Classify(Chip("Mesa Intel(R) UHD Graphics 620", false)).isSoftware);
}

TEST_F(QualityTest, DesignSizes) {
    int w = 0, h = 0;
    QualitySetup::DesignSize(true, 2400, w, h);
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
    QualitySetup::DesignSize(false, 2400, w, h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    // A width of 600 is below 1280 and below 720, so it limits both sides.
    QualitySetup::DesignSize(false, 600, w, h);
    EXPECT_EQ(w, 600);
    EXPECT_EQ(h, 600) << "no taller than the screen is wide";
}

TEST_F(QualityTest, WideDisplayWidensTheDesignThenTheWidthChangesByOne) {
    // The height stays 720 and the width follows the display: 720 * 2400 / 1080 = 1600, which is
    // then stored as 1601.
    ASSERT_TRUE(QualitySetup::ApplyDesignSize(1280, 720, 2400, 1080));
    EXPECT_EQ(QualitySetup::targetWidth(), 1601);
    EXPECT_EQ(QualitySetup::targetHeight(), 720);
    // Applied again (a later start in the same run) the stored odd width becomes even.
    ASSERT_TRUE(QualitySetup::ApplyDesignSize(1280, 720, 2400, 1080));
    EXPECT_EQ(QualitySetup::targetWidth(), 1600);
}

TEST_F(QualityTest, DisplayNarrowerThanTheDesignKeepsItsOwnResolution) {
    // 1024 is less than the design width of 1280, so the call is refused and the target size stays
    // at the 0 that Reset left.
    EXPECT_FALSE(QualitySetup::ApplyDesignSize(1280, 720, 1024, 768));
    EXPECT_EQ(QualitySetup::targetWidth(), 0);
    EXPECT_EQ(QualitySetup::targetHeight(), 0);
}

TEST_F(QualityTest, FirstRunStoresTheLevelAndALaterRunKeepsThePlayers) {
    GameObject* go = CreateObject("QualitySetup");
    go->AddComponent<QualitySetup>();
    engine->Step(1 / 60.f);
    EXPECT_EQ(Preferences::GetInt("QualityLevel", -1), 1) << "headless: the middle tier";
    EXPECT_EQ(QualitySetup::CurrentLevel(), 1);

    Preferences::SetInt("QualityLevel", 0);
    Restart();
    // Forgets the level held in memory, so the 0 read below can only come from the preferences.
    QualitySetup::Reset();
    CreateObject("QualitySetup")->AddComponent<QualitySetup>();
    engine->Step(1 / 60.f);
    EXPECT_EQ(QualitySetup::CurrentLevel(), 0);

    // 7 lies outside 0 to 2, so the start falls back to the level for the device, 1, and writes it
    // over the bad value.
    Preferences::SetInt("QualityLevel", 7);  // hand-edited
    Restart();
    CreateObject("QualitySetup")->AddComponent<QualitySetup>();
    engine->Step(1 / 60.f);
    EXPECT_EQ(QualitySetup::CurrentLevel(), 1);
    EXPECT_EQ(Preferences::GetInt("QualityLevel", -1), 1);
}

TEST_F(QualityTest, LowestLevelSwitchesEffectsOffAndCheapensLitMaterials) {
    // The level is set before the component is added, because the switch acts on the level it
    // finds in its first frame.
    QualitySetup::ApplyLevel(0);
    GameObject* smoke = CreateObject("Smoke");
    smoke->AddComponent<ParticleSwitch>();
    engine->Step(1 / 60.f);
    EXPECT_FALSE(smoke->activeSelf());
    QualitySetup::ApplyLevel(1);
    GameObject* later = CreateObject("Later");
    later->AddComponent<ParticleSwitch>();
    engine->Step(1 / 60.f);
    EXPECT_TRUE(later->activeSelf());

    // The two renderers hold four material slots but just two materials. The result counts
    // materials changed: the lit one once, the unlit one not at all.
    auto shared = Material::Create(shaders::kLit);
    shared->EnableKeyword("_NORMALMAP");
    auto unlit = Material::Create(shaders::kUnlit);
    for (const char* name : {"WallA", "WallB"}) {
        auto* r = CreateObject(name)->AddComponent<MeshRenderer>();
        r->sharedMaterials = {shared, unlit};
    }
    // The level is 1 by now, so it is the call itself that swaps the shader and drops the normal
    // map, whatever the level.
    auto* downgrade = CreateObject("Downgrade")->AddComponent<ShaderDowngrade>();
    EXPECT_EQ(downgrade->Downgrade(), 1) << "a material shared by two renderers is changed once";
    EXPECT_EQ(shared->shader(), shaders::kSimpleLit);
    EXPECT_FALSE(shared->IsKeywordEnabled("_NORMALMAP"));
    EXPECT_EQ(unlit->shader(), shaders::kUnlit);
}
