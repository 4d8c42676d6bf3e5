// 3D sources: roll-off by distance from the listener, panning by direction, and the listener
// following its object.
#include "AudioTestSupport.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/RolloffCurve.h"

namespace gw::test {
namespace {

TEST(RolloffCurve, InterpolatesBetweenKeysAndHoldsTheEnds) {
    // The middle key comes first, so a curve that trusted the order of its input would fail the
    // cases below.
    RolloffCurve c{{{0.5f, 0.2f}, {0.f, 1.f}, {1.f, 0.f}}};  // unsorted on purpose
    struct Case {
        float x, y;
    };
    // Inputs outside the keys take the nearest end value. 0.25 is halfway between the keys at 0
    // and 0.5, so it gives the mean of 1 and 0.2, which is 0.6; 0.75 gives the mean of 0.2 and 0.
    for (Case k : {Case{-1.f, 1.f}, Case{0.f, 1.f}, Case{0.25f, 0.6f}, Case{0.5f, 0.2f},
                   Case{0.75f, 0.1f}, Case{1.f, 0.f}, Case{3.f, 0.f}}) {
        SCOPED_TRACE(k.x);
        EXPECT_NEAR(c.Evaluate(k.x), k.y, 1e-5f);
    }
    // A curve without keys answers full gain for any distance rather than silence.
    EXPECT_EQ(RolloffCurve{}.Evaluate(0.7f), 1.f);
    RolloffCurve loud{{{0.f, 3.f}}};
    EXPECT_EQ(loud.Evaluate(0.f), 1.f);  // gains stay within 0..1
    RolloffCurve natural = RolloffCurve::Natural();
    // Only a rise would fail here; equal neighbours are allowed. The end value gets its own check,
    // since repeated additions of 0.05 need not land exactly on 1.
    for (float x = 0.f; x < 1.f; x += 0.05f) EXPECT_GE(natural.Evaluate(x), natural.Evaluate(x + 0.05f));
    EXPECT_EQ(natural.Evaluate(1.f), 0.f);
}

class SpatialTest : public AudioFixture {
protected:
    // With the linear curve and a maximum of 100 m, the expected gain is 1 - distance / 100.
    // Looping keeps the one-second clip sounding however many frames a test measures. Each call
    // makes a new object, and earlier emitters stay in the scene.
    AudioSource* Emitter(Vector3 at, float blend = 1.f) {
        AudioSource* s = MakeSource("Emitter");
        s->transform()->SetPosition(at);
        s->clip = Tone(1.f, 500.f);
        s->loop = true;
        s->spatialBlend = blend;
        s->maxDistance = 100.f;
        s->rolloff = RolloffCurve::Linear();
        return s;
    }
    /// RMS of the left and right channels while `s` plays alone.
    std::pair<float, float> Channels(AudioSource* s, int frames = 12) {
        s->Play();
        // One frame passes before recording begins, so the block in which the source starts is not
        // measured.
        engine.Step(kFrame);
        audio.SetRecording(true);
        for (int i = 0; i < frames; ++i) engine.Step(kFrame);
        const auto& mix = audio.recording();
        double l = 0, r = 0;
        // Samples alternate left and right; the i + 1 bound keeps a trailing odd sample from being
        // read as a pair.
        for (std::size_t i = 0; i + 1 < mix.size(); i += 2) {
            l += mix[i] * mix[i];
            r += mix[i + 1] * mix[i + 1];
        }
        audio.SetRecording(false);
        // Stopping matters because the emitter outlives the call and would otherwise sound in the
        // next measurement.
        s->Stop();
        // At least 1, so an empty recording gives 0 instead of dividing by zero.
        std::size_t n = std::max<std::size_t>(mix.size() / 2, 1);
        return {static_cast<float>(std::sqrt(l / n)), static_cast<float>(std::sqrt(r / n))};
    }
    // Averages the power of both channels, so a sound of 0.3 on each side gives 0.3.
    float Level(AudioSource* s) {
        auto [l, r] = Channels(s);
        return std::sqrt((l * l + r * r) / 2);
    }
};

TEST_F(SpatialTest, GainFollowsTheRolloffCurveOverDistance) {
    // At 1 cm the linear gain is 0.9999, so this is the full level that the others are divided by.
    // The assertion stops the test if it is near silence, where ratios would mean nothing.
    float reference = Level(Emitter({0, 0, 0.01f}));
    ASSERT_GT(reference, 0.05f);
    struct Case {
        float distance, gain;
    };
    for (Case c : {Case{25.f, 0.75f}, Case{50.f, 0.5f}, Case{75.f, 0.25f}, Case{100.f, 0.f},
                   Case{400.f, 0.f}}) {
        SCOPED_TRACE(c.distance);
        EXPECT_NEAR(Level(Emitter({0, 0, c.distance})) / reference, c.gain, 0.02f);
    }
}

TEST_F(SpatialTest, WithoutACurveGainFallsWithInverseDistance) {
    AudioSource* near = Emitter({0, 0, 0.5f});
    // An empty curve selects the inverse-distance rule. 0.5 m lies inside the minimum distance and
    // plays at full level; 4 m gives 1/4.
    near->rolloff = {};
    float reference = Level(near);
    AudioSource* far = Emitter({0, 0, 4.f});
    far->rolloff = {};
    EXPECT_NEAR(Level(far) / reference, 0.25f, 0.02f);  // minDistance 1 m
}

TEST_F(SpatialTest, TwoDimensionalSourcesIgnorePositionAndSitInTheMiddle) {
    float reference = Level(Emitter({0, 0, 0.01f}, 0.f));
    // A fully spatial source here would fall to 0.2 and lean to the right.
    auto [l, r] = Channels(Emitter({80, 0, 0}, 0.f));
    EXPECT_NEAR(l, r, 1e-4f);
    EXPECT_NEAR(std::sqrt((l * l + r * r) / 2) / reference, 1.f, 0.02f);
}

TEST_F(SpatialTest, SoundsPanTowardsTheSideTheyAreOnAndTheListenerTurns) {
    auto [l, r] = Channels(Emitter({10, 0, 0}));
    EXPECT_GT(r, 2 * l) << "a source on +X is on the listener's right";

    GameObject* camera = CreateObject("Camera");
    camera->AddComponent<AudioListener>();
    camera->transform()->SetEulerAngles({0, 180, 0});  // now facing -Z: +X is on the left
    auto [l2, r2] = Channels(Emitter({10, 0, 0}));
    EXPECT_GT(l2, 2 * r2);
}

TEST_F(SpatialTest, DistanceIsMeasuredFromTheListenerObject) {
    float reference = Level(Emitter({0, 0, 0.01f}));
    GameObject* camera = CreateObject("Camera");
    camera->AddComponent<AudioListener>();
    camera->transform()->SetPosition({20, 0, 0});
    // 50 m from the camera but about 53.9 m from the origin, which would give 0.46 and miss the
    // tolerance.
    AudioSource* s = Emitter({20, 0, 50});
    EXPECT_NEAR(Level(s) / reference, 0.5f, 0.02f);
    // The listener moves with its object from frame to frame.
    camera->transform()->SetPosition({20, 0, 25});
    EXPECT_NEAR(Level(s) / reference, 0.75f, 0.02f);
    // With its listener switched off, hearing falls back to the origin.
    camera->SetActive(false);
    // Still 40.3 m from the disabled camera, which would give 0.6; 60 m from the origin gives 0.4.
    s->transform()->SetPosition({0, 0, 60});
    EXPECT_NEAR(Level(s) / reference, 0.4f, 0.02f);
}

TEST_F(SpatialTest, TheListenerEnabledLastIsTheOneThatHears) {
    float reference = Level(Emitter({0, 0, 0.01f}));
    GameObject* menuCamera = CreateObject("MenuCamera");
    menuCamera->AddComponent<AudioListener>();
    menuCamera->transform()->SetPosition({0, 0, 25});  // 25 m from the emitter
    GameObject* droneCamera = CreateObject("DroneCamera");
    droneCamera->AddComponent<AudioListener>();
    droneCamera->transform()->SetPosition({0, 0, -25});  // 75 m from it
    AudioSource* s = Emitter({0, 0, 50});
    EXPECT_NEAR(Level(s) / reference, 0.25f, 0.02f);
    // Hearing returns to the menu camera, which stayed enabled; switching the drone camera on
    // again makes it the latest once more.
    droneCamera->SetActive(false);
    EXPECT_NEAR(Level(s) / reference, 0.75f, 0.02f);
    droneCamera->SetActive(true);
    EXPECT_NEAR(Level(s) / reference, 0.25f, 0.02f);
}

}  // namespace
}  // namespace gw::test
