#pragma once
// Plays the game's interface and event sounds by id ("ButtonClick", "Alarm", …) on a pool of
// reusable emitters. Kept across scene changes, so the menus and the game share it. Sounds
// that belong to one object (voices, footsteps, tools) play on that object's own emitter.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/RolloffCurve.h"
#include "engine/core/GameObject.h"
#include "game/core/SceneSingleton.h"

namespace gw {

class AudioSource;

/// One row of the sound table: an id and the name of a registered clip.
struct SoundClipEntry {
    std::string id;
    std::string clip;
    void Visit(FieldVisitor& v) {
        GW_FIELD(v, id);
        GW_FIELD(v, clip);
    }
};

class AudioManager final : public Component, public SceneSingleton<AudioManager> {
    GW_COMPONENT(AudioManager)
public:
    static constexpr int kPoolCap = 20;

    // Scene settings.
    std::vector<SoundClipEntry> soundTable;
    AudioGroup outputGroup = AudioGroup::Effects;
    RolloffCurve rolloffCurve = RolloffCurve::Natural();
    int poolCap = kPoolCap;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

    /// 2D, once, volume 1. An unknown id does nothing.
    void Play(const std::string& id);
    /// As Play, starting `delay` seconds later.
    void PlayDelayed(const std::string& id, float delay);
    /// 2D at volume 1 (or `volume`); looped sounds stay until Stop. An unknown id plays an
    /// emitter without a clip, which is released at once.
    void Play(const std::string& id, bool loop);
    void Play(const std::string& id, bool loop, float volume);
    /// Fully 3D at `position` with the manager's roll-off over `dis` metres.
    void PlayAt(const std::string& id, const Vector3& position, float dis, float volume, bool loop);
    /// Releases the first active emitter playing the id's clip.
    void Stop(const std::string& id);
    bool TryGetClip(const std::string& id, AudioClipPtr& clip) const;

    int activeCount() const { return static_cast<int>(activeSources_.size()); }
    int freeCount() const { return static_cast<int>(freePool_.size()); }
    /// How many emitters of the id's clip are active.
    int ActiveCountOf(const std::string& id) const;

private:
    void FillClipTable();
    AudioSource* Acquire();
    void Release(AudioSource* source);
    void WatchRelease(AudioSource* source);
    AudioSource* Start2D(const AudioClipPtr& clip, bool loop, float volume);

    std::unordered_map<std::string, AudioClipPtr> clipsById_;
    std::vector<Ref<AudioSource>> freePool_;
    std::vector<Ref<AudioSource>> activeSources_;
    /// Bumped at every hand-out and release, so a stale release watch knows to stop.
    std::unordered_map<const AudioSource*, std::uint64_t> uses_;
    bool tableFilled_ = false;
};

}  // namespace gw
