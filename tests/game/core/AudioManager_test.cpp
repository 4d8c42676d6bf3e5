/*
 * Exercises the sound manager's pool of emitters in a headless engine whose frames are stepped by
 * hand. The fixture registers silent clips of 0.2 s and 1 s and maps sound ids to them, so
 * simulated time alone decides when a sound ends. The tests start sounds, advance time and compare
 * the active count, the idle count and the number of child objects. They also follow single
 * emitters through reuse, and the manager through a scene change.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "game/core/AudioManager.h"
#include "tests/game/core/FrameFixture.h"

using namespace gw;

namespace {

class AudioManagerTest : public gw::testing::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        RegisterAudioClip(AudioClip::Silence("TestClick", 0.2f));
        RegisterAudioClip(AudioClip::Silence("TestAlarm", 1.f));
        GameObject* go = CreateObject("AudioManager");
        audio = go->AddComponent<AudioManager>();
        // Must be assigned before the Step below, because Start reads it during that step.
        audio->soundTable = {{"ButtonClick", "TestClick"}, {"Alarm", "TestAlarm"}};
        engine->Step(1 / 60.f);  // Start fills the table
    }
    // Counts playing and idle emitters together, as both stay children of the manager: 1 active
    // and 19 idle give 20.
    int Children() const { return audio->transform()->childCount(); }
    AudioManager* audio = nullptr;
};

}  // namespace

TEST_F(AudioManagerTest, BurstOfClicksKeepsTwentyIdleEmittersAndDestroysTheRest) {
    // No frame passes inside the loop, so no click can end and free its emitter before the 25th is
    // asked for.
    for (int i = 0; i < 25; ++i) audio->Play("ButtonClick");
    EXPECT_EQ(audio->activeCount(), 25);
    EXPECT_EQ(Children(), 25);
    // 0.5 s outlasts the 0.2 s clip, so all 25 end: 20 are kept idle and 5 are destroyed.
    Run(0.5f);
    EXPECT_EQ(audio->activeCount(), 0);
    EXPECT_EQ(audio->freeCount(), 20);
    EXPECT_EQ(Children(), 20);

    // Idle emitters are handed out again rather than new ones made.
    audio->Play("ButtonClick");
    EXPECT_EQ(audio->activeCount(), 1);
    EXPECT_EQ(audio->freeCount(), 19);
    EXPECT_EQ(Children(), 20);
}

TEST_F(AudioManagerTest, StopEndsOnlyTheFirstOfTwoLoops) {
    audio->Play("Alarm", true);
    audio->Play("Alarm", true);
    Run(2.5f);
    EXPECT_EQ(audio->ActiveCountOf("Alarm"), 2) << "looped sounds stay until stopped";
    audio->Stop("Alarm");
    EXPECT_EQ(audio->ActiveCountOf("Alarm"), 1);
    audio->Stop("Alarm");
    EXPECT_EQ(audio->ActiveCountOf("Alarm"), 0);
    EXPECT_EQ(audio->freeCount(), 2);
}

TEST_F(AudioManagerTest, DelayedSoundIsNotCutOffBeforeItHasPlayed) {
    audio->PlayDelayed("ButtonClick", 0.5f);
    // Still inside the 0.5 s delay but already longer than the 0.2 s clip: a release timed from
    // the call by clip length alone would show here.
    Run(0.4f);
    EXPECT_EQ(audio->activeCount(), 1);
    Run(0.2f);
    EXPECT_EQ(audio->activeCount(), 1) << "0.6 s: the 0.2 s click is playing";
    // 0.9 s in all, past the end at 0.5 + 0.2 = 0.7 s.
    Run(0.3f);
    EXPECT_EQ(audio->activeCount(), 0);
}

TEST_F(AudioManagerTest, UnknownIds) {
    audio->Play("NoSuchSound");
    audio->PlayDelayed("NoSuchSound", 1.f);
    EXPECT_EQ(audio->activeCount(), 0) << "plain plays of an unknown id do nothing";
    audio->Play("NoSuchSound", false);
    EXPECT_EQ(audio->activeCount(), 1) << "the loop variant plays an emitter without a clip";
    // With no clip there is nothing to wait for, so the emitter is given back within two frames.
    engine->Step(1 / 60.f);
    engine->Step(1 / 60.f);
    EXPECT_EQ(audio->activeCount(), 0);
    audio->Stop("NoSuchSound");
}

TEST_F(AudioManagerTest, StoppedEmitterHandedOutAgainIsNotReleasedByItsOldWatch) {
    audio->Play("ButtonClick", false);  // watched
    audio->Stop("ButtonClick");         // released early
    audio->Play("Alarm", true);         // takes the same emitter, looped
    // Runs past the moment the click would have ended, when a leftover watch would take the
    // emitter from the alarm.
    Run(0.5f);
    EXPECT_EQ(audio->ActiveCountOf("Alarm"), 1);
}

TEST_F(AudioManagerTest, PlayAtIsFullyThreeDimensionalAtThePoint) {
    audio->PlayAt("ButtonClick", Vector3(10, 0, 5), 100.f, 0.7f, false);
    ASSERT_EQ(audio->activeCount(), 1);
    // Only one emitter exists, so it is child 0. The pointer stays usable below because an idle
    // emitter is kept and handed out again.
    auto* source = audio->transform()->GetChild(0)->gameObject()->GetComponent<AudioSource>();
    EXPECT_EQ(source->spatialBlend, 1.f);
    EXPECT_EQ(source->maxDistance, 100.f);
    EXPECT_EQ(source->volume, 0.7f);
    EXPECT_FALSE(source->rolloff.empty());
    EXPECT_EQ(source->transform()->position(), Vector3(10, 0, 5));
    // A 2D play reusing it later is put back to 2D.
    Run(0.5f);
    audio->Play("ButtonClick");
    EXPECT_EQ(source->spatialBlend, 0.f);
    EXPECT_EQ(source->volume, 1.f);
}

TEST_F(AudioManagerTest, SurvivesASceneChangeAndStaysTheOnlyOne) {
    SceneManager::LoadScene(gw::testing::TestScene("Empty.json").string());
    engine->Step(1 / 60.f);
    EXPECT_EQ(AudioManager::Instance(), audio);
    // A scene that brings its own copy keeps the first one.
    GameObject* copy = CreateObject("AudioManager");
    copy->AddComponent<AudioManager>();
    engine->Step(1 / 60.f);
    std::vector<AudioManager*> all;
    SceneManager::FindObjectsOfType(all, true);
    EXPECT_EQ(all.size(), 1u);
    EXPECT_EQ(AudioManager::Instance(), audio);
}
