// Audio components in scene files: clips by name, groups by name, the roll-off curve.
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/SceneFile.h"

namespace gw::test {
namespace {

// Loads a scene from inline JSON into the active scene and checks that the audio source got its
// clip, group, settings and roll-off curve, and that it starts by itself.
TEST(AudioSceneFile, SourcesLoadTheirClipGroupAndCurveByName) {
    Engine engine;
    // Registered before the load, because the scene refers to the clip only by this name. 2205
    // samples at 22050 Hz last 0.1 s.
    RegisterAudioClip(AudioClip::Create("test/Hum", 22050, std::vector<std::int16_t>(2205, 1000)));
    auto doc = nlohmann::ordered_json::parse(R"({"objects":[
        {"name":"Camera","components":[{"type":"AudioListener"}]},
        {"name":"Radio","position":[1,2,3],"components":[{"type":"AudioSource",
            "clip":"test/Hum","loop":true,"volume":0.5,"spatialBlend":1,"maxDistance":40,
            "outputGroup":"Music","playOnAwake":true,
            "rolloff":{"keys":[[0,1],[1,0]]}}]}]})");
    std::string error;
    Scene* scene = SceneManager::GetActiveScene();
    ASSERT_TRUE(LoadSceneJson(doc, "test", *scene, error)) << error;
    auto* source = scene->Find("Radio")->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip, nullptr);
    EXPECT_EQ(source->clip->name(), "test/Hum");
    EXPECT_TRUE(source->loop);
    EXPECT_EQ(source->volume, 0.5f);
    EXPECT_EQ(source->outputGroup, AudioGroup::Music);
    EXPECT_EQ(source->maxDistance, 40.f);
    // Halfway between the keys (0, 1) and (1, 0) a straight line gives 0.5.
    EXPECT_NEAR(source->rolloff.Evaluate(0.5f), 0.5f, 1e-5f);
    EXPECT_NE(scene->Find("Camera")->GetComponent<AudioListener>(), nullptr);
    // Nothing here calls Play, so playOnAwake has to start the source.
    engine.Step(kFrame);
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace
}  // namespace gw::test
