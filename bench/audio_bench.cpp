// Audio costs: making the game's sounds at start-up, mixing a frame with many voices,
// starting and ending one-shots, and speaking a line.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SpeechSynth.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "game/content/SoundLibrary.h"

namespace {

using namespace gw;

constexpr float kFrame = 1.f / 60.f;

AudioClipPtr Tone(float seconds, float hz) {
    const int rate = 22050;
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(8000 * std::sin(2 * 3.14159265 * hz * i / rate));
    return AudioClip::Create("tone", rate, std::move(pcm));
}

// Every clip of the library made from scratch: the start-up cost of Load.
void BM_SynthesiseEverySound(benchmark::State& state) {
    auto names = SoundLibrary::Names();
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const auto& n : names) {
            auto clip = SoundLibrary::Synthesise(n);
            bytes += clip->samples().size() * sizeof(std::int16_t);
            benchmark::DoNotOptimize(clip);
        }
    }
    state.counters["clips"] = static_cast<double>(names.size());
    state.counters["kB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_SynthesiseEverySound)->Unit(benchmark::kMillisecond);

// The dearest single sounds.
void BM_SynthesiseSound(benchmark::State& state, const char* name) {
    for (auto _ : state) benchmark::DoNotOptimize(SoundLibrary::Synthesise(name));
}
BENCHMARK_CAPTURE(BM_SynthesiseSound, BattleZombie, "BattleZombie")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesiseSound, Helicopter, "Helicopter")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesiseSound, Wheeze, "Wheeze/Male/2")->Unit(benchmark::kMillisecond);

// One frame of mixing with N looping 3D voices around a moving listener.
void BM_MixFrame(benchmark::State& state) {
    Engine engine;
    auto clip = Tone(1.f, 330.f);
    GameObject* camera = CreateObject("Camera");
    camera->AddComponent<AudioListener>();
    const int voices = static_cast<int>(state.range(0));
    for (int i = 0; i < voices; ++i) {
        GameObject* go = CreateObject("Emitter");
        go->transform()->SetPosition({std::cos(float(i)) * 20.f, 0.f, std::sin(float(i)) * 20.f});
        auto* s = go->AddComponent<AudioSource>();
        s->clip = clip;
        s->loop = true;
        s->spatialBlend = 1.f;
        s->maxDistance = 100.f;
        s->Play();
    }
    float t = 0;
    for (auto _ : state) {
        t += kFrame;
        camera->transform()->SetEulerAngles({0.f, t * 30.f, 0.f});
        engine.Step(kFrame);
    }
    state.counters["voices"] = voices;
}
BENCHMARK(BM_MixFrame)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

// Twenty short one-shots started every frame on pooled sources, each ending after 0.1 s.
void BM_OneShotChurn(benchmark::State& state) {
    Engine engine;
    auto click = Tone(0.1f, 2000.f);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 20; ++i) sources.push_back(CreateObject("Click")->AddComponent<AudioSource>());
    for (auto _ : state) {
        for (auto* s : sources) s->PlayOneShot(click);
        engine.Step(kFrame);
    }
    state.counters["voices"] = AudioSystem::Current().voiceCount();
}
BENCHMARK(BM_OneShotChurn)->Unit(benchmark::kMicrosecond);

// A tutorial-length line spoken afresh (the cache is emptied each time).
void BM_SpeakLine(benchmark::State& state) {
    for (auto _ : state) {
        SpeechSynth::ClearCache();
        benchmark::DoNotOptimize(SpeechSynth::Speak(
            "en", "Call the next survivor to the desk and measure the temperature.",
            SpeechVoice::Female));
    }
}
BENCHMARK(BM_SpeakLine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
