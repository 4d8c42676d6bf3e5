#pragma once
// A sound clip: mono 16-bit PCM at its own sample rate. Clips are immutable once made and
// shared by every source that plays them.
#include <cstdint>
#include <functional>
#include <memory>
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

    const std::string& name() const { return name_; }
    int frequency() const { return sampleRate_; }
    int sampleCount() const { return static_cast<int>(samples_.size()); }
    /// Duration in seconds.
    float length() const { return length_; }
    const std::vector<std::int16_t>& samples() const { return samples_; }
    /// A process-wide unique number (the backend keys its buffers by it).
    std::uint64_t id() const { return id_; }

    struct Token {};  // keeps construction to Create
    AudioClip(Token, std::string name, int sampleRate, std::vector<std::int16_t> samples);

private:
    std::string name_;
    int sampleRate_;
    std::vector<std::int16_t> samples_;
    float length_;
    std::uint64_t id_;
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
