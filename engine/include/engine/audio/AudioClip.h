#pragma once
// A sound clip: mono 16-bit PCM at its own sample rate. Clips are immutable once made and
// shared by every source that plays them. A deferred clip has only its name until something
// asks for its samples, rate or length (a source playing it): then it is made, once.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace gw {

class AudioClip {
public:
    /// A clip of `samples` at `sampleRate` Hz (mono). An empty sample list gives a clip of
    /// length 0, which sources refuse to play.
    static std::shared_ptr<const AudioClip> Create(std::string name, int sampleRate,
                                                   std::vector<std::int16_t> samples);
    /// A silent clip lasting `seconds`.
    static std::shared_ptr<const AudioClip> Silence(std::string name, float seconds,
                                                    int sampleRate = 22050);

    /// A clip made by `make` (which returns the finished clip, whose samples this one takes)
    /// the first time its samples, rate or length are asked for. A null answer makes it empty.
    using Maker = std::function<std::shared_ptr<const AudioClip>()>;
    static std::shared_ptr<const AudioClip> Deferred(std::string name, Maker make);

    const std::string& name() const { return name_; }
    int frequency() const {
        Ready();
        return sampleRate_;
    }
    int sampleCount() const {
        Ready();
        return static_cast<int>(samples_.size());
    }
    /// Duration in seconds.
    float length() const {
        Ready();
        return length_;
    }
    const std::vector<std::int16_t>& samples() const {
        Ready();
        return samples_;
    }
    /// False for a deferred clip not made yet.
    bool isMade() const { return made_.load(std::memory_order_acquire); }
    /// Makes a deferred clip now (nothing for a made one).
    void Make() const { Ready(); }
    /// A process-wide unique number (the backend keys its buffers by it).
    std::uint64_t id() const { return id_; }

    struct Token {};  // keeps construction to Create
    AudioClip(Token, std::string name, int sampleRate, std::vector<std::int16_t> samples);
    AudioClip(Token, std::string name, Maker make);

private:
    void Ready() const {
        if (!made_.load(std::memory_order_acquire)) MakeNow();
    }
    void MakeNow() const;

    std::string name_;
    mutable int sampleRate_;
    mutable std::vector<std::int16_t> samples_;
    mutable float length_;
    std::uint64_t id_;
    mutable Maker maker_;
    mutable std::mutex makeMutex_;
    mutable std::atomic<bool> made_{true};
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// Clips by name for scene files: content registers its clips here, and an AudioSource
/// field `"clip": "Alarm"` resolves through it. Registering a name again replaces it.
void RegisterAudioClip(const AudioClipPtr& clip);
/// The registered clip, else the resolver's (which is then registered), else null.
AudioClipPtr FindAudioClip(std::string_view name);
/// Content that makes its clips on demand answers names not registered yet.
using AudioClipResolver = std::function<AudioClipPtr(std::string_view name)>;
void SetAudioClipResolver(AudioClipResolver resolver);

}  // namespace gw
