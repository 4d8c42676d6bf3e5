/*
 * Builds sound clips, from ready samples or later through a maker, and finds them by name in one
 * registry shared by the process. A lookup tries the registered clips first, then asks the
 * resolver and stores what it returns.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>

namespace gw {

namespace {
std::atomic<std::uint64_t> nextClipId{1};

struct ClipRegistry {
    std::mutex mutex;
    std::map<std::string, AudioClipPtr, std::less<>> byName;
    AudioClipResolver resolver;
};
// Built on the first call, so it is ready even for code that runs during static initialisation.
ClipRegistry& Registry() {
    static ClipRegistry registry;
    return registry;
}
}  // namespace

// The rate is raised to at least 1 so the length never divides by zero: 22050 samples at 44100
// give 0.5 seconds.
AudioClip::AudioClip(Token, std::string name, int sampleRate, std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      sampleRate_(std::max(sampleRate, 1)),
      samples_(std::move(samples)),
      length_(static_cast<float>(static_cast<double>(samples_.size()) / sampleRate_)),
      id_(nextClipId.fetch_add(1)) {}

AudioClip::AudioClip(Token, std::string name, Maker make)
    : name_(std::move(name)),
      sampleRate_(1),
      length_(0),
      id_(nextClipId.fetch_add(1)),
      maker_(std::move(make)),
      made_(false) {}

AudioClipPtr AudioClip::Deferred(std::string name, Maker make) {
    return std::make_shared<const AudioClip>(Token{}, std::move(name), std::move(make));
}

// Callers that arrive together wait on the mutex, and the later ones leave at the made_ check, so
// the maker runs once. An empty maker or a null result still counts as made, leaving rate 1 and
// length 0.
void AudioClip::MakeNow() const {
    std::lock_guard lock(makeMutex_);
    if (made_.load(std::memory_order_acquire)) return;
    Maker make = std::move(maker_);
    maker_ = nullptr;
    if (AudioClipPtr clip = make ? make() : nullptr) {
        sampleRate_ = clip->frequency();
        samples_ = clip->samples();
        length_ = clip->length();
    }
    // Stored last, with release order, so a thread that acquires true also sees the samples
    // written above.
    made_.store(true, std::memory_order_release);
}

AudioClipPtr AudioClip::Create(std::string name, int sampleRate,
                               std::vector<std::int16_t> samples) {
    return std::make_shared<const AudioClip>(Token{}, std::move(name), sampleRate,
                                             std::move(samples));
}

// Rounds up to whole samples: 0.25 seconds at 22050 is 5512.5, so 5513. Negative lengths give an
// empty clip.
AudioClipPtr AudioClip::Silence(std::string name, float seconds, int sampleRate) {
    double n = std::max(0.0, std::ceil(static_cast<double>(seconds) * sampleRate));
    return Create(std::move(name), sampleRate, std::vector<std::int16_t>(static_cast<size_t>(n), 0));
}

void RegisterAudioClip(const AudioClipPtr& clip) {
    if (!clip) return;
    auto& r = Registry();
    std::lock_guard lock(r.mutex);
    // Replaces an earlier clip of the same name.
    r.byName[clip->name()] = clip;
}

AudioClipPtr FindAudioClip(std::string_view name) {
    auto& r = Registry();
    AudioClipResolver resolver;
    {
        std::lock_guard lock(r.mutex);
        auto it = r.byName.find(name);
        if (it != r.byName.end()) return it->second;
        resolver = r.resolver;
    }
    // Outside the lock: the resolver may register clips itself.
    AudioClipPtr clip = resolver ? resolver(name) : nullptr;
    if (clip) {
        std::lock_guard lock(r.mutex);
        // Unlike RegisterAudioClip, emplace keeps an entry added while the lock was free.
        r.byName.emplace(std::string(name), clip);
    }
    return clip;
}

void SetAudioClipResolver(AudioClipResolver resolver) {
    auto& r = Registry();
    std::lock_guard lock(r.mutex);
    r.resolver = std::move(resolver);
}

}  // namespace gw
