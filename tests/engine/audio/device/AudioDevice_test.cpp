// Real-device mode, checked on OpenAL Soft's wave-file writer: with a window (not headless)
// the engine opens the output device, sounds reach it in real time, and playback is still
// tracked by game time. Each test is its own process, so the driver set here is the one
// OpenAL starts with.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

fs::path TempDir() {
    const char* base = std::getenv("GW_TEST_TMP");
    fs::path dir = fs::path(base ? base : fs::temp_directory_path().string()) / "audio-device";
    fs::create_directories(dir);
    return dir;
}

/// Points OpenAL at a wave-file "device"; returns the file it will write. Each test has its
/// own files, since ctest runs them side by side.
fs::path UseWaveWriter() {
    fs::path dir = TempDir();
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::path wav = dir / (test + ".wav");
    fs::path conf = dir / (test + ".conf");
    fs::remove(wav);
    std::ofstream(conf) << "[general]\ndrivers=wave\nfrequency=44100\nchannels=stereo\n"
                           "sample-type=int16\n[wave]\nfile="
                        << wav.string() << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    return wav;
}

/// Root mean square of the 16-bit samples in a wave file's data chunk.
float WaveRms(const fs::path& file, std::size_t& samples) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    samples = 0;
    for (std::size_t i = 12; i + 8 <= bytes.size();) {
        std::uint32_t size;
        std::memcpy(&size, &bytes[i + 4], 4);
        if (std::string(&bytes[i], 4) == "data") {
            std::size_t n = std::min<std::size_t>(size, bytes.size() - i - 8) / 2;
            const auto* pcm = reinterpret_cast<const std::int16_t*>(&bytes[i + 8]);
            double sum = 0;
            for (std::size_t k = 0; k < n; ++k) sum += double(pcm[k]) * pcm[k];
            samples = n;
            return n ? static_cast<float>(std::sqrt(sum / n) / 32768.0) : 0.f;
        }
        i += 8 + size;
    }
    return 0.f;
}

AudioClipPtr Tone(float seconds) {
    const int rate = 22050;
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(16000 * std::sin(2 * 3.14159265 * 440 * i / rate));
    return AudioClip::Create("tone", rate, std::move(pcm));
}

TEST(AudioDevice, AWindowPlaysOnTheOutputDevice) {
    fs::path wav = UseWaveWriter();
    {
        EngineConfig config;
        config.headless = false;
        Engine engine(config);
        ASSERT_EQ(AudioSystem::Current().mode(), AudioSystem::Mode::Device);
        auto* source = CreateObject("Speaker")->AddComponent<AudioSource>();
        source->clip = Tone(0.5f);
        source->loop = true;
        source->Play();
        // The device mixes in real time on its own thread: give it half a second.
        for (int i = 0; i < 30; ++i) {
            engine.Step(1.f / 60.f);
            std::this_thread::sleep_for(std::chrono::milliseconds(17));
        }
        EXPECT_TRUE(source->isPlaying());
        EXPECT_TRUE(AudioSystem::Current().lastBlock().empty());  // nothing mixed in memory
    }
    std::size_t samples = 0;
    float rms = WaveRms(wav, samples);
    EXPECT_GT(samples, 44100u / 4);
    EXPECT_GT(rms, 0.05f) << "the device wrote silence";
}

TEST(AudioDevice, PlaybackFollowsGameTimeOnADeviceToo) {
    UseWaveWriter();
    EngineConfig config;
    config.headless = false;
    Engine engine(config);
    ASSERT_EQ(AudioSystem::Current().mode(), AudioSystem::Mode::Device);
    auto* source = CreateObject("Speaker")->AddComponent<AudioSource>();
    source->clip = Tone(0.5f);
    source->PlayDelayed(0.25f);
    // No waiting in real time: game time alone decides.
    for (int i = 0; i < 42; ++i) engine.Step(1.f / 60.f);  // 0.7 s
    EXPECT_TRUE(source->isPlaying());
    for (int i = 0; i < 4; ++i) engine.Step(1.f / 60.f);  // 0.767 s
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
}  // namespace gw
