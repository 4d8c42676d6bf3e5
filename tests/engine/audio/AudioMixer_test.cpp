// The mixer's decibel parameters and how they reach sources that are already playing.
#include "AudioTestSupport.h"

namespace gw::test {
namespace {

// Pins the conversion between linear volume and decibels, the mixer's named parameters, and what
// volumes do to sound being played. The first tests only compare returned numbers; the fixture
// tests play a tone, measure the RMS of the mix, change a volume and measure again. They check the
// ratio of the two levels, so the tone's own loudness cancels out. An engine step has to lie
// between a change and the next measurement.
TEST(Decibels, LinearVolumeMapsToDecibels) {
    struct Case {
        float linear;
        float db;
    };
    // Above the floor the result is 20 times the base-10 logarithm, so 0.5 gives -6.0206. 1e-9
    // would come to -180 and is held at -144, the value zero and negative volumes get.
    for (Case c : {Case{0.f, -144.f}, Case{1.f, 0.f}, Case{0.5f, -6.0206f}, Case{0.1f, -20.f},
                   Case{-0.5f, -144.f}, Case{1e-9f, -144.f}}) {
        SCOPED_TRACE(c.linear);
        EXPECT_NEAR(LinearToDecibels(c.linear), c.db, 1e-3f);
    }
    EXPECT_EQ(LinearToDecibels(0.f), -144.f);  // exactly
    EXPECT_EQ(LinearToDecibels(std::nanf("")), -144.f);
}

TEST(Decibels, DecibelsMapBackAndSilenceIsExactlyZero) {
    EXPECT_EQ(DecibelsToLinear(-144.f), 0.f);
    EXPECT_EQ(DecibelsToLinear(-200.f), 0.f);
    EXPECT_FLOAT_EQ(DecibelsToLinear(0.f), 1.f);
    for (float v : {0.05f, 0.25f, 0.5f, 0.8f, 1.f})
        EXPECT_NEAR(DecibelsToLinear(LinearToDecibels(v)), v, 1e-5f);
}

TEST(Mixer, ExposesTheTwoVolumeParameters) {
    Engine engine;
    AudioMixer& mixer = AudioMixer::Current();
    float v = 123.f;
    EXPECT_TRUE(mixer.GetFloat("BGMVolume", v));
    EXPECT_EQ(v, 0.f);
    EXPECT_TRUE(mixer.SetFloat("BGMVolume", -12.f));
    EXPECT_TRUE(mixer.SetFloat("SFXVolume", -400.f));  // clamped to silence
    EXPECT_TRUE(mixer.GetFloat("BGMVolume", v));
    EXPECT_EQ(v, -12.f);
    EXPECT_TRUE(mixer.GetFloat("SFXVolume", v));
    EXPECT_EQ(v, -144.f);
    EXPECT_EQ(mixer.GroupGain(AudioGroup::Effects), 0.f);

    // The 5 is a marker: an unknown name must return false and leave the output variable as it
    // was. A NaN is refused too, and the -12 set earlier stays.
    v = 5.f;
    EXPECT_FALSE(mixer.SetFloat("MasterVolume", -3.f));
    EXPECT_FALSE(mixer.GetFloat("MasterVolume", v));
    EXPECT_EQ(v, 5.f);
    EXPECT_FALSE(mixer.SetFloat("BGMVolume", std::nanf("")));
    EXPECT_TRUE(mixer.GetFloat("BGMVolume", v));
    EXPECT_EQ(v, -12.f);
}

using MixerTest = AudioFixture;

TEST_F(MixerTest, AVolumeChangeReachesLoopsAlreadyPlayingInItsGroupOnly) {
    struct Case {
        const char* parameter;
        AudioGroup group;
        float db;
        float expectedRatio;  // RMS after the change over RMS before
    };
    const Case cases[] = {
        {"SFXVolume", AudioGroup::Effects, -144.f, 0.f},
        {"SFXVolume", AudioGroup::Effects, LinearToDecibels(0.5f), 0.5f},
        {"BGMVolume", AudioGroup::Music, -144.f, 0.f},
        {"BGMVolume", AudioGroup::Music, LinearToDecibels(0.25f), 0.25f},
        {"BGMVolume", AudioGroup::Effects, -144.f, 1.f},  // the other group is untouched
        {"SFXVolume", AudioGroup::Music, -144.f, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.parameter) + " -> " + std::to_string(c.db));
        // The cases share one mixer, and the one before may have left a group silent, so both
        // start again from 0 dB.
        mixer.SetFloat("BGMVolume", 0.f);
        mixer.SetFloat("SFXVolume", 0.f);
        AudioSource* s = MakeSource();
        s->clip = Tone(0.5f, 440.f, 0.5f);
        s->loop = true;
        s->outputGroup = c.group;
        s->Play();
        float before = MixRms(30);
        ASSERT_GT(before, 0.1f);
        mixer.SetFloat(c.parameter, c.db);
        engine.Step(kFrame);  // the gain glides in over the first block after a change
        float after = MixRms(30);
        EXPECT_NEAR(after / before, c.expectedRatio, 0.02f);
        EXPECT_TRUE(s->isPlaying());  // a silenced loop is still playing
        // Without this the looping source would sound on into the next case and spoil its ratio.
        Destroy(s->gameObject());
        engine.Step(kFrame);
    }
}

TEST_F(MixerTest, SourceVolumeAndOneShotScaleMultiply) {
    AudioSource* s = MakeSource();
    s->clip = Tone(2.f);
    s->Play();
    engine.Step(kFrame);
    float full = MixRms(20);
    s->volume = 0.5f;
    engine.Step(kFrame);
    EXPECT_NEAR(MixRms(20) / full, 0.5f, 0.02f);
    // Ends the clip, which would otherwise add to the one-shot's level; the source's volume stays
    // at 0.5.
    s->Stop();
    s->PlayOneShot(Tone(2.f), 0.5f);  // 0.5 × 0.5
    engine.Step(kFrame);
    EXPECT_NEAR(MixRms(20) / full, 0.25f, 0.02f);
}

}  // namespace
}  // namespace gw::test
