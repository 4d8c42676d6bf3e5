// Playback by game time on the in-memory mixer: one-shots end, loops go on, delayed starts
// wait, pause holds, and the mix is what the sources say.
#include "AudioTestSupport.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace gw::test {
namespace {

using PlaybackTest = AudioFixture;

TEST_F(PlaybackTest, OneShotsAndPlayEndWhenTheirClipHasPlayed) {
    // Both ways of playing a 0.5 s clip: on the source's own clip and as a one-shot.
    for (bool oneShot : {false, true}) {
        SCOPED_TRACE(oneShot ? "PlayOneShot" : "Play");
        AudioSource* s = MakeSource();
        auto clip = Tone(0.5f);
        if (oneShot) {
            s->PlayOneShot(clip);
        } else {
            s->clip = clip;
            s->Play();
        }
        EXPECT_TRUE(s->isPlaying());
        Run(0.45f);
        EXPECT_TRUE(s->isPlaying());
        EXPECT_GT(audio.lastBlockRms(), 0.05f);
        Run(0.07f);
        EXPECT_FALSE(s->isPlaying());
        EXPECT_EQ(audio.voiceCount(), 0);
        engine.Step(kFrame);
        EXPECT_EQ(audio.lastBlockRms(), 0.f);
    }
}

TEST_F(PlaybackTest, PitchChangesHowLongAClipPlays) {
    AudioSource* s = MakeSource();
    s->clip = Tone(1.f);
    s->pitch = 2.f;
    s->Play();
    Run(0.45f);
    EXPECT_TRUE(s->isPlaying());
    Run(0.1f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(PlaybackTest, LoopsPlayUntilStopped) {
    AudioSource* s = MakeSource();
    s->clip = Tone(0.25f);
    s->loop = true;
    s->Play();
    Run(3.f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_GT(audio.lastBlockRms(), 0.05f);
    EXPECT_LT(s->time(), 0.25f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    engine.Step(kFrame);
    EXPECT_EQ(audio.lastBlockRms(), 0.f);
}

TEST_F(PlaybackTest, DelayedStartIsSilentUntilItsDelayThenPlaysItsLength) {
    AudioSource* s = MakeSource();
    s->clip = Tone(0.4f, 440.f, 0.5f);
    s->PlayDelayed(0.3f);
    // A pending start already counts as playing, so a watcher does not release it early.
    EXPECT_TRUE(s->isPlaying());
    audio.SetRecording(true);
    Run(0.8f);
    const auto& mix = audio.recording();
    std::size_t firstSound = 0;
    while (2 * firstSound < mix.size() && std::fabs(mix[2 * firstSound]) < 1e-4f) ++firstSound;
    double onset = static_cast<double>(firstSound) / audio.sampleRate();
    EXPECT_NEAR(onset, 0.3, 0.002);
    EXPECT_FALSE(s->isPlaying());  // 0.3 + 0.4 s < 0.8 s

    // Still playing just before 0.3 + 0.4 s, done just after.
    AudioSource* t = MakeSource();
    t->clip = Tone(0.4f);
    t->PlayDelayed(0.3f);
    Run(0.68f);
    EXPECT_TRUE(t->isPlaying());
    Run(0.04f);
    EXPECT_FALSE(t->isPlaying());
}

TEST_F(PlaybackTest, PauseHoldsPositionAndSilencesUntilUnpaused) {
    AudioSource* s = MakeSource();
    s->clip = Tone(1.f);
    s->Play();
    Run(0.5f);
    float at = s->time();
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    Run(1.f);
    EXPECT_FLOAT_EQ(s->time(), at);
    EXPECT_EQ(audio.lastBlockRms(), 0.f);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    Run(0.45f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_GT(audio.lastBlockRms(), 0.05f);
    Run(0.1f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(PlaybackTest, PausingADelayedStartKeepsTheRestOfItsDelay) {
    AudioSource* s = MakeSource();
    s->clip = Tone(0.2f);
    s->PlayDelayed(0.5f);
    Run(0.2f);
    s->Pause();
    Run(2.f);
    s->UnPause();
    Run(0.25f);  // 0.3 s of delay left: not yet audible
    EXPECT_EQ(audio.lastBlockRms(), 0.f);
    Run(0.15f);
    EXPECT_GT(audio.lastBlockRms(), 0.05f);
}

TEST_F(PlaybackTest, PlayRestartsTheClipButLeavesOneShotsAlone) {
    AudioSource* s = MakeSource();
    s->clip = Tone(1.f);
    s->Play();
    s->PlayOneShot(Tone(2.f, 660.f));
    Run(0.6f);
    s->Play();
    EXPECT_EQ(audio.voiceCount(), 2);
    Run(0.6f);  // the restarted clip has 0.4 s to go; the one-shot 0.8 s
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.6f, 0.02f);
    s->Stop();
    EXPECT_EQ(audio.voiceCount(), 0);
}

TEST_F(PlaybackTest, GivingASourceAnotherClipEndsTheOneItPlays) {
    // How the detector swaps tones: set the new clip, and play it because nothing plays.
    AudioSource* s = MakeSource();
    s->clip = Tone(2.f, 440.f);
    s->loop = true;
    s->Play();
    s->PlayOneShot(Tone(0.5f, 660.f));
    Run(0.2f);
    s->clip = Tone(2.f, 880.f);
    EXPECT_TRUE(s->isPlaying());  // the one-shot goes on
    engine.Step(kFrame);
    EXPECT_EQ(audio.voiceCount(), 1);
    Run(0.4f);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(audio.voiceCount(), 1);
}

TEST_F(PlaybackTest, NothingPlaysWithoutAClip) {
    AudioSource* s = MakeSource();
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    s->PlayOneShot(nullptr);
    s->PlayOneShot(AudioClip::Create("empty", 22050, {}));
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(audio.voiceCount(), 0);
}

TEST_F(PlaybackTest, SwitchingTheObjectOffOrDestroyingItSilencesIt) {
    AudioSource* a = MakeSource("A");
    a->clip = Tone(1.f);
    a->loop = true;
    a->Play();
    AudioSource* b = MakeSource("B");
    b->clip = Tone(1.f);
    b->loop = true;
    b->Play();
    Run(0.1f);
    a->gameObject()->SetActive(false);
    EXPECT_FALSE(a->isPlaying());
    Destroy(b->gameObject());
    engine.Step(kFrame);
    EXPECT_EQ(audio.voiceCount(), 0);
    engine.Step(kFrame);
    EXPECT_EQ(audio.lastBlockRms(), 0.f);
    // Switched back on, a source plays again when told to.
    a->gameObject()->SetActive(true);
    a->Play();
    EXPECT_TRUE(a->isPlaying());
}

TEST_F(PlaybackTest, PlayOnAwakeStartsWhenEnabled) {
    GameObject* go = CreateObject("Ambience");
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = Tone(0.5f);
    s->playOnAwake = true;
    s->loop = true;
    EXPECT_FALSE(s->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(PlaybackTest, PlaybackFollowsScaledGameTime) {
    AudioSource* s = MakeSource();
    s->clip = Tone(0.5f);
    s->Play();
    Time::SetTimeScale(0.f);
    Run(2.f);
    EXPECT_TRUE(s->isPlaying());
    Time::SetTimeScale(1.f);
    Run(0.55f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(PlaybackTest, TheMixRendersExactlyTheSamplesOfEachFrame) {
    // Frame times that do not divide the sample rate still add up to the exact total.
    const std::int64_t before = audio.clock();
    for (int i = 0; i < 70; ++i) engine.Step(0.013f);
    EXPECT_EQ(audio.clock() - before,
              static_cast<std::int64_t>(std::floor(70 * 0.013 * audio.sampleRate())));
    engine.Step(0.013f);
    EXPECT_NEAR(static_cast<double>(audio.lastBlock().size()) / 2, 0.013 * audio.sampleRate(),
                1.0);
}

// The same calls give the same samples, run after run.
std::vector<float> RecordScript() {
    Engine engine;
    AudioSystem& audio = AudioSystem::Current();
    audio.SetRecording(true);
    auto* a = CreateObject("A")->AddComponent<AudioSource>();
    a->clip = Tone(0.3f, 300.f);
    a->loop = true;
    a->Play();
    GameObject* bObject = CreateObject("B");
    bObject->transform()->SetPosition({3, 0, 4});
    auto* b = bObject->AddComponent<AudioSource>();
    b->spatialBlend = 1.f;
    b->maxDistance = 20.f;
    b->rolloff = RolloffCurve::Linear();
    b->PlayOneShot(Tone(0.2f, 900.f));
    for (int i = 0; i < 20; ++i) engine.Step(kFrame);
    b->clip = Tone(0.2f, 700.f);
    b->PlayDelayed(0.05f);
    AudioMixer::Current().SetFloat("SFXVolume", -6.f);
    for (int i = 0; i < 20; ++i) engine.Step(kFrame);
    return audio.recording();
}

TEST(AudioDeterminism, TheSameScriptMixesTheSameSamples) {
    std::vector<float> first = RecordScript();
    std::vector<float> second = RecordScript();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace gw::test
