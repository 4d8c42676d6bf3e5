/*
 * Keeps a list of voices, one per sounding clip, and advances them by game time, whether the
 * output is a sound card, an OpenAL loopback device mixing into memory, or nothing. StartVoice,
 * StopVoices and PauseVoices edit that list between frames; OnFrameEnd then starts due voices,
 * sets their gain and position, mixes, and removes those that have run out. IsPlaying and
 * MainPosition read the list rather than OpenAL, so they also work for voices that nobody can
 * hear. Voices hold raw source pointers, so a source must be forgotten before it dies.
 */
#include "engine/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace gw {

namespace {

// Once a window has found no sound card, later engines in the same process do not ask again
// (each failed attempt makes the system's audio libraries complain on stderr).
bool gNoRealDevice = false;

struct LoopbackApi {
    LPALCLOOPBACKOPENDEVICESOFT open = nullptr;
    LPALCISRENDERFORMATSUPPORTEDSOFT supported = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    bool Load() {
        // The loopback functions belong to an extension and are fetched at run time; the null
        // device is used because none is open yet.
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
        open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
            alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
        render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
            alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        return open && supported && render;
    }
};

// The lower bound is above zero, so a started, unpaused voice keeps moving: a pitch of 0 or -1
// plays at 0.05.
constexpr float kMinPitch = 0.05f;
constexpr float kMaxPitch = 4.f;
// Also set as AL_MAX_GAIN on new sources, since OpenAL's default maximum of 1 would cut off louder
// settings.
constexpr float kMaxSourceGain = 10.f;

}  // namespace

struct AudioSystem::Impl {
    struct Voice {
        AudioSource* source = nullptr;
        AudioClipPtr clip;
        bool main = false;
        float volumeScale = 1.f;
        std::int64_t delay = 0;  // samples of game time before it starts
        double position = 0;     // seconds into the clip
        bool started = false;
        bool paused = false;
        // OpenAL source, or 0 when the voice is tracked but unheard. Nothing frees it when a Voice
        // is destroyed, so ReleaseSource must run before a voice is erased.
        ALuint al = 0;
        std::int64_t startOffset = -1;  // within the frame being mixed, or -1
    };
    // The weak pointer lets a clip die while its buffer is cached; PurgeBuffers looks for exactly
    // that.
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint al = 0;
    };

    Mode mode = Mode::Silent;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LoopbackApi loopback;
    ALCenum renderType = ALC_FLOAT_SOFT;
    int rate = kLoopbackRate;

    double timeAccum = 0;  // seconds of game time mixed
    std::int64_t clock = 0;
    // Interleaved stereo, two floats per frame; filled only in loopback mode.
    std::vector<float> block;
    std::vector<std::int16_t> shortBlock;
    bool recording = false;
    std::vector<float> recorded;

    std::vector<Voice> voices;
    std::vector<ALuint> freeSources;
    bool sourcesExhausted = false;
    std::unordered_map<std::uint64_t, Buffer> buffers;
    std::size_t buffersAtLastPurge = 0;
    std::unordered_set<AudioSource*> sources;
    // Oldest first; the last one that is active sets the listener pose.
    std::vector<AudioListener*> listeners;

    // OpenAL calls act on the current context, which may belong to another engine in this process,
    // so entry points call this before touching sources or buffers.
    void MakeCurrent() const {
        if (context && alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }
    bool HasMixer() const { return context != nullptr; }

    void Open(bool tryRealDevice);
    void Close();
    bool CreateContext(const ALCint* attributes);
    ALuint BufferFor(const AudioClipPtr& clip);
    void PurgeBuffers();
    ALuint AcquireSource();
    void ReleaseSource(Voice& v);
    void ApplyParameters(Voice& v, const Vector3& listenerPos, const Quaternion& listenerInv,
                         const float groupGain[2]);
    void RenderInto(std::int64_t frames, std::size_t offsetFrames);
};

/// Opens the default output device. Without a sound card the system's audio libraries
/// report the failure at length on stderr; we say it in one line of our own instead.
static ALCdevice* OpenDefaultDevice() {
#if defined(__unix__)
    // Text already waiting in the buffer is written out first, or it would end up in /dev/null
    // with the library's messages.
    std::fflush(stderr);
    int saved = dup(STDERR_FILENO);
    int sink = open("/dev/null", O_WRONLY);
    bool muted = saved >= 0 && sink >= 0 && dup2(sink, STDERR_FILENO) >= 0;
    ALCdevice* d = alcOpenDevice(nullptr);
    if (muted) {
        // Flushed while stderr still points at /dev/null, so buffered library messages do not
        // appear after the restore.
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
    }
    if (saved >= 0) close(saved);
    if (sink >= 0) close(sink);
    return d;
#else
    return alcOpenDevice(nullptr);
#endif
}

// Tries the sound card if asked, then the loopback device. When both fail, mode stays Silent and
// context stays null, which HasMixer reports; voices still run by game time.
void AudioSystem::Impl::Open(bool tryRealDevice) {
    if (tryRealDevice && !gNoRealDevice) {
        device = OpenDefaultDevice();
        if (device && CreateContext(nullptr)) {
            ALCint freq = 0;
            alcGetIntegerv(device, ALC_FREQUENCY, 1, &freq);
            rate = freq > 0 ? freq : 48000;
            mode = Mode::Device;
            return;
        }
        if (device) alcCloseDevice(device);
        device = nullptr;
        gNoRealDevice = true;
        LogError("audio: no sound device; mixing in memory by game time");
    }
    if (!loopback.Load()) {
        LogError("audio: OpenAL has no loopback device; sounds are tracked but not mixed");
        return;
    }
    device = loopback.open(nullptr);
    if (!device) {
        LogError("audio: could not open the loopback device; sounds are tracked but not mixed");
        return;
    }
    rate = kLoopbackRate;
    // Prefers float samples; with 16-bit ones RenderInto converts, so block holds floats either
    // way.
    renderType =
        loopback.supported(device, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) ? ALC_FLOAT_SOFT
                                                                          : ALC_SHORT_SOFT;
    // Name and value pairs, ended by a zero. HRTF and the output limiter are turned off because
    // both would change the mixed samples.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 static_cast<ALCint>(renderType),
                                 ALC_FREQUENCY,
                                 rate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 ALC_MONO_SOURCES,
                                 255,
                                 ALC_STEREO_SOURCES,
                                 1,
                                 0};
    if (!CreateContext(attributes)) {
        alcCloseDevice(device);
        device = nullptr;
        LogError("audio: could not start the loopback mixer; sounds are tracked but not mixed");
        return;
    }
    mode = Mode::Loopback;
}

bool AudioSystem::Impl::CreateContext(const ALCint* attributes) {
    context = alcCreateContext(device, attributes);
    if (!context) return false;
    alcMakeContextCurrent(context);
    // Distance attenuation is ours (the sources' roll-off curves); OpenAL only pans.
    alDistanceModel(AL_NONE);
    alDopplerFactor(0.f);
    // The OpenAL listener never moves: ApplyParameters hands over positions already turned into
    // listener space.
    alListener3f(AL_POSITION, 0, 0, 0);
    const ALfloat orientation[] = {0, 0, -1, 0, 1, 0};
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, 1.f);
    return true;
}

void AudioSystem::Impl::Close() {
    if (!context) {
        if (device) alcCloseDevice(device);
        device = nullptr;
        return;
    }
    // Order matters from here: voices give back their sources, which also detaches the buffers,
    // then sources, buffers, context and device go. OpenAL refuses to delete a buffer that is
    // still attached to a source.
    MakeCurrent();
    for (auto& v : voices) ReleaseSource(v);
    voices.clear();
    if (!freeSources.empty())
        alDeleteSources(static_cast<ALsizei>(freeSources.size()), freeSources.data());
    freeSources.clear();
    for (auto& [id, b] : buffers) alDeleteBuffers(1, &b.al);
    buffers.clear();
    // A context must not be current when it is destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    context = nullptr;
    alcCloseDevice(device);
    device = nullptr;
}

// Uploads a clip once and shares the buffer between its voices, keyed by clip id. Returns 0 on
// failure, which StartVoice turns into an unheard voice.
ALuint AudioSystem::Impl::BufferFor(const AudioClipPtr& clip) {
    auto it = buffers.find(clip->id());
    if (it != buffers.end()) return it->second.al;
    ALuint buffer = 0;
    // Clears any older error, since OpenAL keeps it until it is read and the check below would
    // blame this call.
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    const auto& pcm = clip->samples();
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->frequency());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers.emplace(clip->id(), Buffer{clip, buffer});
    return buffer;
}

void AudioSystem::Impl::PurgeBuffers() {
    // Clips that nobody holds any more give their buffers back. A playing voice holds its
    // clip, so no buffer in use can go.
    for (auto it = buffers.begin(); it != buffers.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.al);
            it = buffers.erase(it);
        } else {
            ++it;
        }
    }
    // What survived sets the threshold for the next purge in OnFrameEnd.
    buffersAtLastPurge = buffers.size();
}

// Reuses a released source when there is one. Returns 0 when OpenAL grants no more, and logs that
// only the first time.
ALuint AudioSystem::Impl::AcquireSource() {
    if (!freeSources.empty()) {
        ALuint s = freeSources.back();
        freeSources.pop_back();
        return s;
    }
    ALuint s = 0;
    alGetError();
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) {
        // Every mixer voice is busy: this sound is tracked but unheard.
        if (!sourcesExhausted) LogError("audio: out of mixer voices; some sounds are silent");
        sourcesExhausted = true;
        return 0;
    }
    // Set once per source: these values are the same for every voice, so a reused source needs no
    // reset.
    alSourcef(s, AL_ROLLOFF_FACTOR, 0.f);
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(s, AL_MAX_GAIN, kMaxSourceGain);
    return s;
}

void AudioSystem::Impl::ReleaseSource(Voice& v) {
    if (!v.al) return;
    alSourceStop(v.al);
    // Detaching the buffer lets PurgeBuffers or Close delete it while the source waits in the
    // pool.
    alSourcei(v.al, AL_BUFFER, 0);
    freeSources.push_back(v.al);
    v.al = 0;
}

// The final gain is group gain times source volume times voice scale times distance gain: 0.5 *
// 0.8 * 1 * 0.25 = 0.1. It runs each frame for each voice, so changes to the source's fields are
// heard while it plays.
void AudioSystem::Impl::ApplyParameters(Voice& v, const Vector3& listenerPos,
                                        const Quaternion& listenerInv, const float groupGain[2]) {
    if (!v.al) return;
    AudioSource* s = v.source;
    float gain = groupGain[s->outputGroup == AudioGroup::Music ? 0 : 1];
    gain *= std::max(s->volume, 0.f) * v.volumeScale;
    // A source without spatial blend stays at the listener's own position and is not panned.
    Vector3 local(0.f);
    if (s->spatialBlend > 0.f) {
        local = listenerInv * (s->transform()->position() - listenerPos);
        gain *= s->DistanceGain(glm::length(local));
    }
    // Listener space is +X right, +Y up, +Z ahead; OpenAL's is right-handed with -Z ahead.
    alSource3f(v.al, AL_POSITION, local.x, local.y, -local.z);
    alSourcef(v.al, AL_GAIN, std::min(gain, kMaxSourceGain));
    alSourcef(v.al, AL_PITCH, std::clamp(s->pitch, kMinPitch, kMaxPitch));
    // One-shots do not loop, even on a looping source; the end-of-clip test in OnFrameEnd follows
    // the same rule.
    alSourcei(v.al, AL_LOOPING, v.main && s->loop ? AL_TRUE : AL_FALSE);
}

// Mixes the next frames into block, starting offsetFrames in. OnFrameEnd must have sized block
// beforehand. Each call moves the device's mix forward, so calls have to go in time order.
void AudioSystem::Impl::RenderInto(std::int64_t frames, std::size_t offsetFrames) {
    if (frames <= 0) return;
    float* out = block.data() + offsetFrames * 2;
    if (renderType == ALC_FLOAT_SOFT) {
        loopback.render(device, out, static_cast<ALCsizei>(frames));
        return;
    }
    shortBlock.resize(static_cast<std::size_t>(frames) * 2);
    loopback.render(device, shortBlock.data(), static_cast<ALCsizei>(frames));
    // Maps 16-bit samples to -1..1: 16384 becomes 0.5 and -32768 becomes -1.
    for (std::size_t i = 0; i < shortBlock.size(); ++i) out[i] = shortBlock[i] / 32768.f;
}

// --- AudioSystem -------------------------------------------------------------------------

AudioSystem::AudioSystem() : impl_(std::make_unique<Impl>()) {
    // Without a window no sound card is tried, and the mix goes to the loopback device.
    bool window = Engine::HasCurrent() && !Engine::Current().headless();
    impl_->Open(window);
}

AudioSystem::~AudioSystem() {
    // Back pointers are cleared first, so sources and listeners that outlive the system do not
    // call into it later.
    for (AudioSource* s : impl_->sources) s->Detach();
    for (AudioListener* l : impl_->listeners) l->system_ = nullptr;
    impl_->sources.clear();
    impl_->listeners.clear();
    impl_->Close();
}

AudioSystem& AudioSystem::Current() { return Engine::Current().Service<AudioSystem>(); }

AudioSystem::Mode AudioSystem::mode() const { return impl_->mode; }
int AudioSystem::sampleRate() const { return impl_->rate; }
std::int64_t AudioSystem::clock() const { return impl_->clock; }
std::span<const float> AudioSystem::lastBlock() const { return impl_->block; }

float AudioSystem::lastBlockRms() const {
    const auto& b = impl_->block;
    if (b.empty()) return 0.f;
    double sum = 0;
    for (float x : b) sum += static_cast<double>(x) * x;
    return static_cast<float>(std::sqrt(sum / b.size()));
}

float AudioSystem::lastBlockRms(int channel) const {
    const auto& b = impl_->block;
    if (b.size() < 2 || channel < 0 || channel > 1) return 0.f;
    double sum = 0;
    // Samples alternate between the two channels, so a step of 2 stays on one of them, and the sum
    // is divided by half the block size.
    for (std::size_t i = static_cast<std::size_t>(channel); i < b.size(); i += 2)
        sum += static_cast<double>(b[i]) * b[i];
    return static_cast<float>(std::sqrt(sum / (b.size() / 2)));
}

void AudioSystem::SetRecording(bool on) {
    impl_->recording = on;
    // Turning recording on starts afresh; turning it off keeps the samples for recording() to
    // return.
    if (on) impl_->recorded.clear();
}
const std::vector<float>& AudioSystem::recording() const { return impl_->recorded; }

int AudioSystem::voiceCount() const { return static_cast<int>(impl_->voices.size()); }

void AudioSystem::AddSource(AudioSource* source) { impl_->sources.insert(source); }

void AudioSystem::ForgetSource(AudioSource* source) {
    // Voices go first: OnFrameEnd reads through their source pointer, which would dangle once the
    // source is gone.
    StopVoices(source, false);
    impl_->sources.erase(source);
}

void AudioSystem::AddListener(AudioListener* listener) {
    auto& ls = impl_->listeners;
    // Adding a listener again moves it to the end, where it takes precedence, instead of listing
    // it twice.
    ls.erase(std::remove(ls.begin(), ls.end(), listener), ls.end());
    ls.push_back(listener);
}

void AudioSystem::RemoveListener(AudioListener* listener) {
    auto& ls = impl_->listeners;
    ls.erase(std::remove(ls.begin(), ls.end(), listener), ls.end());
}

void AudioSystem::StartVoice(AudioSource* source, const AudioClipPtr& clip, bool main,
                             float volumeScale, float delaySeconds) {
    // Refusing empty clips also guarantees a positive length for the fmod in OnFrameEnd.
    if (!source || !clip || clip->sampleCount() == 0) return;
    impl_->sources.insert(source);
    Impl::Voice v;
    v.source = source;
    v.clip = clip;
    v.main = main;
    v.volumeScale = volumeScale;
    // Whole samples let a start fall inside a frame: 0.25 s at 48000 Hz is 12000 samples.
    v.delay = std::llround(static_cast<double>(delaySeconds) * impl_->rate);
    if (impl_->HasMixer()) {
        impl_->MakeCurrent();
        ALuint buffer = impl_->BufferFor(clip);
        if (buffer) {
            v.al = impl_->AcquireSource();
            if (v.al) alSourcei(v.al, AL_BUFFER, static_cast<ALint>(buffer));
        }
    }
    // Added even without a buffer or source, so timing and IsPlaying work for unheard sounds.
    // Nothing is heard until OnFrameEnd starts it.
    impl_->voices.push_back(std::move(v));
}

void AudioSystem::StopVoices(AudioSource* source, bool mainOnly) {
    auto& vs = impl_->voices;
    if (impl_->HasMixer()) impl_->MakeCurrent();
    for (auto& v : vs)
        if (v.source == source && (!mainOnly || v.main)) impl_->ReleaseSource(v);
    vs.erase(std::remove_if(vs.begin(), vs.end(),
                            [&](const Impl::Voice& v) {
                                return v.source == source && (!mainOnly || v.main);
                            }),
             vs.end());
}

void AudioSystem::PauseVoices(AudioSource* source, bool paused) {
    if (impl_->HasMixer()) impl_->MakeCurrent();
    for (auto& v : impl_->voices) {
        // Voices already in the wanted state are skipped, because alSourcePlay on a playing source
        // would restart it from the beginning.
        if (v.source != source || v.paused == paused) continue;
        v.paused = paused;
        // A voice that has not started only gets the flag; OnFrameEnd then leaves its delay frozen
        // until it is unpaused.
        if (v.started && v.al) {
            if (paused)
                alSourcePause(v.al);
            else
                alSourcePlay(v.al);
        }
    }
}

namespace {
// Giving a source another clip ends the clip it was playing (one-shots go on).
bool Superseded(const AudioSystem::Impl::Voice& v) { return v.main && v.source->clip != v.clip; }
}  // namespace

// One-shots count, and so do voices still waiting out their delay; paused ones do not.
bool AudioSystem::IsPlaying(const AudioSource* source) const {
    for (const auto& v : impl_->voices)
        if (v.source == source && !v.paused && !Superseded(v)) return true;
    return false;
}

float AudioSystem::MainPosition(const AudioSource* source) const {
    for (const auto& v : impl_->voices)
        if (v.source == source && v.main && !Superseded(v)) return static_cast<float>(v.position);
    return 0.f;
}

void AudioSystem::OnFrameEnd(float deltaTime) {
    Impl& m = *impl_;
    // A negative or non-finite frame time counts as zero, so the clock cannot run backwards.
    double dt = std::isfinite(deltaTime) && deltaTime > 0.f ? deltaTime : 0.0;
    // Exactly the samples of this frame's game time, carried over so no fraction is lost.
    std::int64_t before = static_cast<std::int64_t>(std::floor(m.timeAccum * m.rate));
    m.timeAccum += dt;
    std::int64_t after = static_cast<std::int64_t>(std::floor(m.timeAccum * m.rate));
    // Taking the difference of two floored totals carries the fraction: frames of 480.48 samples
    // give 480, 480, then 481.
    std::int64_t n = after - before;

    const bool mixer = m.HasMixer();
    if (mixer) m.MakeCurrent();

    // The OpenAL source is returned before the erase below drops the last record of it.
    for (auto& v : m.voices)
        if (Superseded(v) && mixer) m.ReleaseSource(v);
    std::erase_if(m.voices, [](const Impl::Voice& v) { return Superseded(v); });

    // Listener pose.
    Vector3 listenerPos(0.f);
    Quaternion listenerInv(1, 0, 0, 0);
    // Goes from the newest listener back to the first active one; with none, the pose stays at the
    // origin without rotation.
    for (auto it = m.listeners.rbegin(); it != m.listeners.rend(); ++it) {
        AudioListener* l = *it;
        if (!l->isActiveAndEnabled()) continue;
        listenerPos = l->transform()->position();
        listenerInv = glm::inverse(l->transform()->rotation());
        break;
    }

    // Which voices start within this frame, and where.
    std::vector<Impl::Voice*> starting;
    for (auto& v : m.voices) {
        v.startOffset = -1;
        if (v.started || v.paused) continue;
        // With n = 800, a delay of 1000 drops to 200 and the voice starts 200 samples into the
        // next frame. A delay equal to n starts at sample 0 of the next frame. The second test
        // lets an undelayed voice start even in a frame of no samples.
        if (v.delay < n || (n == 0 && v.delay == 0)) {
            v.startOffset = std::max<std::int64_t>(v.delay, 0);
            v.delay = 0;
            starting.push_back(&v);
        } else {
            v.delay -= n;
        }
    }
    // The mix only moves forward, so starts must be in time order; the stable sort keeps ties in
    // the order they were added.
    std::stable_sort(starting.begin(), starting.end(),
                     [](const Impl::Voice* a, const Impl::Voice* b) {
                         return a->startOffset < b->startOffset;
                     });

    if (mixer) {
        float groupGain[2] = {1.f, 1.f};
        if (AudioMixer* mix = Engine::HasCurrent() ? Engine::Current().FindService<AudioMixer>()
                                                   : nullptr) {
            groupGain[0] = mix->GroupGain(AudioGroup::Music);
            groupGain[1] = mix->GroupGain(AudioGroup::Effects);
        }
        // Set before any alSourcePlay below, so a new voice has the right gain and position from
        // its first sample.
        for (auto& v : m.voices) m.ApplyParameters(v, listenerPos, listenerInv, groupGain);
        if (m.mode == Mode::Loopback) {
            m.block.assign(static_cast<std::size_t>(n) * 2, 0.f);
            // Render up to each delayed start so it begins on its exact sample.
            std::int64_t cursor = 0;
            // With n = 800 and starts at 0 and 300, the first voice plays, 300 frames are mixed,
            // the second plays, and the last 500 follow after the loop.
            for (Impl::Voice* v : starting) {
                if (v->startOffset > cursor) {
                    m.RenderInto(v->startOffset - cursor, static_cast<std::size_t>(cursor));
                    cursor = v->startOffset;
                }
                if (v->al) alSourcePlay(v->al);
            }
            m.RenderInto(n - cursor, static_cast<std::size_t>(cursor));
            if (m.recording) m.recorded.insert(m.recorded.end(), m.block.begin(), m.block.end());
        } else {
            // A sound card runs on its own clock, so voices due in this frame start now and their
            // offset is not applied.
            for (Impl::Voice* v : starting)
                if (v->al) alSourcePlay(v->al);
        }
    } else {
        m.block.clear();
    }
    // Unheard voices are marked too, so their position advances like the others.
    for (Impl::Voice* v : starting) v->started = true;
    m.clock += n;

    // Advance playback by game time; a clip that has run out is done.
    const double seconds = static_cast<double>(n) / m.rate;
    for (auto& v : m.voices) {
        if (!v.started || v.paused) continue;
        // A voice that began at offset 300 of 800 has played only 500 samples of this frame.
        double played = v.startOffset >= 0 ? static_cast<double>(n - v.startOffset) / m.rate
                                           : seconds;
        // Uses the same pitch limits as ApplyParameters, so the tracked position keeps pace with
        // what is mixed.
        v.position += played * std::clamp(v.source->pitch, kMinPitch, kMaxPitch);
        double length = v.clip->length();
        if (v.position < length) continue;
        if (v.main && v.source->loop) {
            // Keeps the overshoot: a 2 s clip that reaches 2.1 s goes on at 0.1 s.
            v.position = std::fmod(v.position, length);
        } else {
            v.position = -1;  // finished
            if (mixer) m.ReleaseSource(v);
        }
    }
    m.voices.erase(std::remove_if(m.voices.begin(), m.voices.end(),
                                  [](const Impl::Voice& v) { return v.position < 0; }),
                   m.voices.end());

    // Doubling the limit keeps the scan rare: if 10 buffers survived the last purge, the next
    // comes at 37. It follows the erase above, so clips held only by finished voices can go at
    // once.
    if (mixer && m.buffers.size() > 2 * m.buffersAtLastPurge + 16) m.PurgeBuffers();
}

}  // namespace gw
