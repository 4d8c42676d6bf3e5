// The game's synthesised sounds: every name is there, each clip is sane, loops loop, the
// same samples come out every time, and the sounds have the character they stand for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/content/SoundLibrary.h"

namespace gw {
namespace {

float Peak(const AudioClip& c) {
    int p = 0;
    for (auto x : c.samples()) p = std::max(p, std::abs(static_cast<int>(x)));
    return p / 32768.f;
}

/// The biggest sample-to-sample step of a clip, ignoring the odd outlier (0.1 %).
int TypicalMaxStep(const AudioClip& c) {
    const auto& x = c.samples();
    std::vector<int> steps;
    for (std::size_t i = 1; i < x.size(); ++i) steps.push_back(std::abs(int(x[i]) - int(x[i - 1])));
    std::sort(steps.begin(), steps.end());
    return steps.empty() ? 0 : steps[steps.size() * 999 / 1000];
}

float Rms(const AudioClip& c, float from, float to) {
    const auto& x = c.samples();
    std::size_t a = std::min(x.size(), static_cast<std::size_t>(from * c.frequency()));
    std::size_t b = std::min(x.size(), static_cast<std::size_t>(to * c.frequency()));
    double sum = 0;
    for (std::size_t i = a; i < b; ++i) sum += double(x[i]) * x[i];
    return b > a ? static_cast<float>(std::sqrt(sum / (b - a)) / 32768.0) : 0.f;
}

/// Start times of the separate sounds in a clip: where the 5 ms envelope first rises above
/// `threshold` of the clip's peak envelope after having been below half of that.
std::vector<float> Onsets(const AudioClip& c, float threshold = 0.4f) {
    const int window = c.frequency() / 200;
    std::vector<float> env;
    for (std::size_t i = 0; i + window <= c.samples().size(); i += window) {
        int p = 0;
        for (int k = 0; k < window; ++k) p = std::max(p, std::abs(int(c.samples()[i + k])));
        env.push_back(static_cast<float>(p));
    }
    float top = *std::max_element(env.begin(), env.end());
    std::vector<float> onsets;
    bool armed = true;
    for (std::size_t i = 0; i < env.size(); ++i) {
        if (armed && env[i] > threshold * top) {
            onsets.push_back(static_cast<float>(i * window) / c.frequency());
            armed = false;
        } else if (env[i] < 0.5f * threshold * top) {
            armed = true;
        }
    }
    return onsets;
}

/// How periodic the loud parts are (normalised autocorrelation, 0 noise .. 1 a pure tone)
/// and at what pitch, over lags for 60..400 Hz; medians over 40 ms frames.
struct Voicing {
    float periodicity = 0;
    float pitch = 0;
};
Voicing Analyse(const AudioClip& c) {
    const auto& x = c.samples();
    const int rate = c.frequency();
    const int frame = rate / 25;
    const float loud = Rms(c, 0.f, c.length()) * 32768.f;
    std::vector<float> periodicity, pitch;
    for (std::size_t start = 0; start + frame + rate / 60 < x.size(); start += frame / 2) {
        double energy = 0;
        for (int i = 0; i < frame; ++i) energy += double(x[start + i]) * x[start + i];
        if (std::sqrt(energy / frame) < loud) continue;
        double best = -1;
        int bestLag = 0;
        for (int lag = rate / 400; lag <= rate / 60; ++lag) {
            double xy = 0, yy = 0;
            for (int i = 0; i < frame; ++i) {
                xy += double(x[start + i]) * x[start + i + lag];
                yy += double(x[start + i + lag]) * x[start + i + lag];
            }
            double r = xy / std::sqrt(energy * yy + 1e-9);
            if (r > best) best = r, bestLag = lag;
        }
        periodicity.push_back(static_cast<float>(best));
        pitch.push_back(static_cast<float>(rate) / bestLag);
    }
    auto median = [](std::vector<float> v) {
        if (v.empty()) return 0.f;
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    return {median(periodicity), median(pitch)};
}

/// Level of the strongest narrow band between lo and hi Hz against the clip's whole level.
float ToneProminence(const AudioClip& c, float lo, float hi) {
    const auto& x = c.samples();
    const double rate = c.frequency();
    double total = 0;
    for (auto v : x) total += double(v) * v;
    double best = 0;
    for (float hz = lo; hz <= hi; hz += 10.f) {
        // Goertzel over the whole clip in 50 ms blocks, so a wavering tone still counts.
        double sum = 0;
        const std::size_t block = static_cast<std::size_t>(rate / 20);
        for (std::size_t s = 0; s + block <= x.size(); s += block) {
            double w = 2 * std::cos(2 * 3.14159265 * hz / rate), s1 = 0, s2 = 0;
            for (std::size_t i = 0; i < block; ++i) {
                double s0 = x[s + i] + w * s1 - s2;
                s2 = s1, s1 = s0;
            }
            sum += (s1 * s1 + s2 * s2 - w * s1 * s2) / block;
        }
        best = std::max(best, sum);
    }
    return static_cast<float>(best / (total + 1e-9));
}

TEST(SoundLibrary, EveryDocumentedNameIsThere) {
    std::vector<std::string> names{"ButtonClick", "Helicopter", "FlashLight", "ChangeWeapon",
                                   "PickUp", "Switch", "TabletSelect", "Alarm", "BattleZombie",
                                   "Explosion", "ZombieBekill", "DoorOpen", "DoorClose",
                                   "SlidingDoorOpen", "SlidingDoorClose", "MultitoolCue",
                                   "TestKitSample", "DetectorNone", "DetectorWeak",
                                   "DetectorStrong", "GunFire", "LauncherFire", "RotaryFire",
                                   "RotarySpinUp", "RotarySpinLoop", "RotaryStop", "Reload",
                                   "TrolleyEngine", "OutdoorAmbience", "Cough/Reference",
                                   "Wheeze/Reference", "Groan/Reference"};
    for (const char* surface : {"Concrete", "Metal", "Grass", "Wood"})
        for (int v = 0; v < SoundLibrary::kFootstepVariants; ++v)
            names.push_back(std::string("Footstep/") + surface + "/" + std::to_string(v));
    for (const char* set : {"Cough", "Wheeze", "Groan"})
        for (const char* voice : {"Male", "Female"})
            for (int v = 0; v < SoundLibrary::kSymptomVariants; ++v)
                names.push_back(std::string(set) + "/" + voice + "/" + std::to_string(v));
    for (int v = 0; v < SoundLibrary::kGrowls; ++v) names.push_back("Growl/" + std::to_string(v));

    std::vector<std::string> listed = SoundLibrary::Names();
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()),
              std::set<std::string>(names.begin(), names.end()));
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()).size(), listed.size());
    for (const auto& n : names) {
        auto clip = SoundLibrary::Get(n);
        ASSERT_NE(clip, nullptr) << n;
        EXPECT_EQ(clip->name(), n);
    }
    EXPECT_EQ(SoundLibrary::Get("NoSuchSound"), nullptr);
    for (const char* loop : {"Alarm", "BattleZombie", "DetectorNone", "DetectorWeak",
                             "DetectorStrong", "RotaryFire", "RotarySpinLoop", "TrolleyEngine",
                             "OutdoorAmbience"})
        EXPECT_TRUE(SoundLibrary::IsLoop(loop)) << loop;
    EXPECT_FALSE(SoundLibrary::IsLoop("Explosion"));
}

TEST(SoundLibrary, ClipsAreShortCleanAndAudible) {
    for (const auto& name : SoundLibrary::Names()) {
        SCOPED_TRACE(name);
        auto clip = SoundLibrary::Get(name);
        EXPECT_TRUE(clip->frequency() == 22050 || clip->frequency() == 11025);
        EXPECT_GT(clip->length(), 0.03f);
        EXPECT_LT(clip->length(), 12.f);
        float peak = Peak(*clip);
        EXPECT_GT(peak, 0.3f);
        EXPECT_LT(peak, 1.f);  // never driven into the rails
        if (name == "RotarySpinUp") {
            // Hands over to the spin loop at full speed: it ends where the loop begins.
            auto loop = SoundLibrary::Get("RotarySpinLoop");
            EXPECT_LE(std::abs(int(clip->samples().back()) - int(loop->samples().front())),
                      TypicalMaxStep(*loop) + 64);
        } else if (!SoundLibrary::IsLoop(name)) {
            // One-shots die away instead of being cut off.
            int last = std::abs(static_cast<int>(clip->samples().back()));
            EXPECT_LT(last, 0.02f * 32768) << "ends with a click";
            EXPECT_LT(Rms(*clip, clip->length() - 0.01f, clip->length()), 0.02f);
        }
    }
}

TEST(SoundLibrary, LoopsRunOnWithoutASeam) {
    for (const auto& name : SoundLibrary::Names()) {
        if (!SoundLibrary::IsLoop(name)) continue;
        SCOPED_TRACE(name);
        auto clip = SoundLibrary::Get(name);
        const auto& x = clip->samples();
        // The step from the last sample back to the first is no bigger than the clip's own
        // steps, and neither end fades out.
        int seam = std::abs(int(x.front()) - int(x.back()));
        EXPECT_LE(seam, TypicalMaxStep(*clip) + 64);
        float head = Rms(*clip, 0.f, 0.01f), tail = Rms(*clip, clip->length() - 0.01f, clip->length());
        float whole = Rms(*clip, 0.f, clip->length());
        EXPECT_GT(head, 0.05f * whole);
        EXPECT_GT(tail, 0.05f * whole);
    }
}

TEST(SoundLibrary, TheSameSamplesComeOutEveryTime) {
    // Made again from scratch after the game's generator and the C library's have moved on:
    // content never draws from them.
    // Load makes the clips on several threads; Synthesise makes each alone on this one.
    SoundLibrary::Load();
    Engine engine;
    Random::Seed(987654321);
    for (int i = 0; i < 100; ++i) Random::Value();
    std::srand(42);
    for (const auto& name : SoundLibrary::Names()) {
        auto shared = SoundLibrary::Get(name);
        auto fresh = SoundLibrary::Synthesise(name);
        ASSERT_NE(fresh, nullptr) << name;
        EXPECT_NE(fresh, shared);
        EXPECT_EQ(fresh->samples(), shared->samples()) << name;
        EXPECT_EQ(fresh->frequency(), shared->frequency()) << name;
    }
    EXPECT_EQ(SoundLibrary::Synthesise("NoSuchSound"), nullptr);
}

TEST(SoundLibrary, SceneFilesCanNameAClipNobodyHasAskedForYet) {
    // The engine's registry reaches the library for names it has not seen.
    auto clip = FindAudioClip("SlidingDoorClose");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip, SoundLibrary::Get("SlidingDoorClose"));
    EXPECT_EQ(FindAudioClip("NoSuchSound"), nullptr);
}

TEST(SoundLibrary, FootstepsBySurfaceAndVariant) {
    for (int surface = 0; surface < 4; ++surface) {
        auto set = SoundLibrary::Footsteps(static_cast<FootstepSurface>(surface));
        ASSERT_EQ(set.size(), 4u);
        for (int v = 0; v < 4; ++v) {
            EXPECT_EQ(set[v], SoundLibrary::Footstep(surface, v));
            EXPECT_EQ(set[v], SoundLibrary::Footstep(surface, v + 4));  // variants wrap
            for (int w = 0; w < v; ++w) EXPECT_NE(set[v]->samples(), set[w]->samples());
        }
    }
    EXPECT_EQ(SoundLibrary::Footstep(-1, 0), SoundLibrary::Footstep(0, 0));
    EXPECT_EQ(SoundLibrary::Footstep(9, 2), SoundLibrary::Footstep(0, 2));
    EXPECT_EQ(SoundLibrary::Footstep(0, -1), SoundLibrary::Footstep(0, 3));
    // Metal rings on long after concrete has gone quiet.
    auto metal = SoundLibrary::Footstep(1, 0), concrete = SoundLibrary::Footstep(0, 0);
    EXPECT_GT(Rms(*metal, 0.12f, 0.2f) / Rms(*metal, 0.f, 0.05f),
              3.f * Rms(*concrete, 0.12f, 0.2f) / Rms(*concrete, 0.f, 0.05f));
}

TEST(SoundLibrary, SymptomSetsComeInBothVoicesWithReferences) {
    for (SymptomSoundSet set : {SymptomSoundSet::A, SymptomSoundSet::B, SymptomSoundSet::C}) {
        auto male = SoundLibrary::SymptomSet(set, false);
        auto female = SoundLibrary::SymptomSet(set, true);
        ASSERT_EQ(male.size(), 3u);
        ASSERT_EQ(female.size(), 3u);
        for (int v = 0; v < 3; ++v) {
            ASSERT_TRUE(male[v] && female[v]);
            EXPECT_NE(male[v]->samples(), female[v]->samples());
        }
        EXPECT_NE(SoundLibrary::SymptomReference(set), nullptr);
    }
    EXPECT_EQ(SoundLibrary::SymptomSet(SymptomSoundSet::A, false)[0]->name(), "Cough/Male/0");
    EXPECT_EQ(SoundLibrary::SymptomSet(SymptomSoundSet::B, true)[2]->name(), "Wheeze/Female/2");
    EXPECT_EQ(SoundLibrary::SymptomReference(SymptomSoundSet::C)->name(), "Groan/Reference");
    EXPECT_EQ(SoundLibrary::Growls().size(), 4u);
}

TEST(SoundLibrary, CoughsAreBurstsOfBreathGroansAreVoicedWheezesWhistle) {
    for (bool female : {false, true}) {
        SCOPED_TRACE(female ? "female" : "male");
        auto coughs = SoundLibrary::SymptomSet(SymptomSoundSet::A, female);
        auto wheezes = SoundLibrary::SymptomSet(SymptomSoundSet::B, female);
        auto groans = SoundLibrary::SymptomSet(SymptomSoundSet::C, female);
        // Variant 0 is two coughs, variant 2 a fit of three: separate sharp bursts of noise.
        EXPECT_EQ(Onsets(*coughs[0]).size(), 2u);
        EXPECT_EQ(Onsets(*coughs[2], 0.3f).size(), 3u);
        for (auto& cough : coughs) {
            EXPECT_LT(Analyse(*cough).periodicity, 0.5f) << cough->name() << " sounds like a tone";
            EXPECT_LT(cough->length(), 1.5f);
        }
        for (auto& groan : groans) {
            Voicing v = Analyse(*groan);
            EXPECT_GT(v.periodicity, 0.6f) << groan->name() << " is not voiced";
            if (female) {
                EXPECT_GT(v.pitch, 140.f) << groan->name();
            } else {
                EXPECT_GT(v.pitch, 70.f) << groan->name();
                EXPECT_LT(v.pitch, 160.f) << groan->name();
            }
        }
        // A wheeze is breath with a whistle riding on it: a narrow band between 400 and
        // 1200 Hz stands out of the noise far more than anything in a cough.
        float coughTone = 0;
        for (auto& cough : coughs) coughTone = std::max(coughTone, ToneProminence(*cough, 400.f, 1200.f));
        for (auto& wheeze : wheezes)
            EXPECT_GT(ToneProminence(*wheeze, 400.f, 1200.f), 3.f * coughTone) << wheeze->name();
    }
}

TEST(SoundLibrary, TheDetectorPulsesFasterForStrongerSignals) {
    std::vector<float> rates;
    for (int signal = 0; signal < 3; ++signal) {
        auto clip = SoundLibrary::DetectorTone(signal);
        rates.push_back(static_cast<float>(Onsets(*clip).size()) / clip->length());
    }
    EXPECT_NEAR(rates[0], 1.f, 0.01f);
    EXPECT_NEAR(rates[1], 2.5f, 0.01f);
    EXPECT_NEAR(rates[2], 6.f, 0.01f);
    EXPECT_EQ(SoundLibrary::DetectorTone(-3), SoundLibrary::DetectorTone(0));
    EXPECT_EQ(SoundLibrary::DetectorTone(7), SoundLibrary::DetectorTone(2));
}

TEST(SoundLibrary, TheAlarmWailsUpAndDown) {
    auto alarm = SoundLibrary::Get("Alarm");
    // Dominant pitch near the start and halfway through the wail.
    auto pitchAt = [&](float t) {
        auto part = AudioClip::Create(
            "part", alarm->frequency(),
            std::vector<std::int16_t>(alarm->samples().begin() + int(t * alarm->frequency()),
                                      alarm->samples().begin() + int((t + 0.05f) * alarm->frequency())));
        float best = 0, bestHz = 0;
        for (float hz = 300; hz < 1500; hz += 10) {
            float p = ToneProminence(*part, hz, hz);
            if (p > best) best = p, bestHz = hz;
        }
        return bestHz;
    };
    float low = pitchAt(0.f), high = pitchAt(0.78f);
    EXPECT_GT(high, 1.6f * low);
    EXPECT_NEAR(low, pitchAt(alarm->length() - 0.05f), 60.f);
}

}  // namespace
}  // namespace gw
