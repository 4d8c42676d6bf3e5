/*
 * Plays sounds by id through a pool of reusable AudioSources. A play call looks up the clip, takes
 * a source from Acquire, sets it up and starts it. One-shots are then watched by a routine that
 * gives the source back once it falls silent, while loops stay active until Stop. Each source has
 * a use count, raised when it is handed out and when it comes back, so that a watcher from an
 * earlier sound cannot release a later one.
 */
#include "game/core/AudioManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/content/SoundLibrary.h"
#include "game/core/GameUtils.h"

namespace gw {

namespace {

// The parameters are taken by value because the routine outlives the call that starts it, and
// references would dangle after the first wait. The Ref is tested before isPlaying, so a destroyed
// source ends the loop without being touched.
Routine WatchUntilSilent(Ref<AudioSource> source, std::function<bool()> stillOurs,
                         std::function<void(AudioSource*)> release) {
    // Checked from the next frame on, so a sound that could not start is freed then.
    do {
        co_await NextFrame();
    } while (source && stillOurs() && source->isPlaying());
    // An emitter released early (Stop) and handed out again belongs to its new sound.
    if (AudioSource* s = source.Get())
        if (stillOurs()) release(s);
}

}  // namespace

void AudioManager::Visit(FieldVisitor& v) {
    GW_FIELD(v, soundTable);
    GW_FIELD(v, outputGroup);
    GW_FIELD(v, rolloffCurve);
    GW_FIELD(v, poolCap);
}

void AudioManager::Awake() {
    // One manager for the whole run: a later scene's copy gives way to the first one.
    std::vector<AudioManager*> all;
    SceneManager::FindObjectsOfType(all, true);
    for (AudioManager* other : all) {
        // Only a manager already in the persistent scene counts as the first. The newcomer returns
        // before registering anything.
        if (other != this && other->gameObject()->scene() == SceneManager::PersistentScene()) {
            Destroy(gameObject());
            return;
        }
    }
    if (!transform()->parent()) SceneManager::DontDestroyOnLoad(gameObject());
    // The game's sounds are made in code when first played (see SoundLibrary).
    SoundLibrary::Register();
}

void AudioManager::Start() {
    FillClipTable();
    GameUtils::ApplyMixerVolumes();
}

void AudioManager::FillClipTable() {
    if (tableFilled_) return;
    // Set before the loop, so the table is filled once and a missing clip is logged once, not on
    // each lookup. Entries added to soundTable later are not picked up, and if an id appears twice
    // the later clip wins.
    tableFilled_ = true;
    for (const SoundClipEntry& entry : soundTable) {
        AudioClipPtr clip = FindAudioClip(entry.clip);
        if (!clip) {
            LogError("AudioManager: no clip named '" + entry.clip + "' for sound '" + entry.id +
                     "'");
            continue;
        }
        clipsById_[entry.id] = std::move(clip);
    }
}

bool AudioManager::TryGetClip(const std::string& id, AudioClipPtr& clip) const {
    // Fills the table on demand, so a sound can be requested before this component's Start has
    // run.
    const_cast<AudioManager*>(this)->FillClipTable();
    auto it = clipsById_.find(id);
    if (it == clipsById_.end()) {
        // Clears whatever the caller passed in, so a failed lookup cannot leave an older clip
        // behind.
        clip.reset();
        return false;
    }
    clip = it->second;
    return true;
}

// Reuses the source that has been idle longest, dropping destroyed ones on the way, and creates a
// new one if none is left. A recycled source keeps its last settings, so callers must set each
// field they depend on, such as spatialBlend after a 3D sound.
AudioSource* AudioManager::Acquire() {
    while (!freePool_.empty()) {
        Ref<AudioSource> ref = freePool_.front();
        freePool_.erase(freePool_.begin());
        if (AudioSource* source = ref.Get()) {
            ++uses_[source];
            activeSources_.push_back(ref);
            source->gameObject()->SetActive(true);
            return source;
        }
    }
    GameObject* go = CreateObject("AudioSource", transform());
    auto* source = go->AddComponent<AudioSource>();
    source->rolloff = rolloffCurve;
    source->outputGroup = outputGroup;
    ++uses_[source];
    activeSources_.emplace_back(source);
    return source;
}

// An active source is taken off the active list and switched off, and one already idle is left
// alone, so releasing twice does not pool it twice.
void AudioManager::Release(AudioSource* source) {
    auto active = std::find(activeSources_.begin(), activeSources_.end(), source);
    if (active != activeSources_.end()) {
        activeSources_.erase(active);
        source->gameObject()->SetActive(false);
    } else if (std::find(freePool_.begin(), freePool_.end(), source) != freePool_.end()) {
        return;  // already idle
    }
    // Makes any watcher of the finished use stale. For example, a first use is 1, Stop raises it
    // to 2 and the next Acquire to 3, so the old watcher, still holding 1, does nothing.
    ++uses_[source];
    // Destroyed sources are removed first so they do not count towards the cap. The cap limits
    // idle sources only, not how many sounds play at once.
    std::erase_if(freePool_, [](const Ref<AudioSource>& r) { return !r; });
    if (static_cast<int>(freePool_.size()) >= poolCap) {
        uses_.erase(source);
        Destroy(source->gameObject());
        return;
    }
    freePool_.emplace_back(source);
}

// Call this after Acquire, while the source still belongs to the sound: the count read here is
// what identifies that use.
void AudioManager::WatchRelease(AudioSource* source) {
    const std::uint64_t use = uses_[source];
    StartRoutine(WatchUntilSilent(
        Ref<AudioSource>(source), [this, source, use] { return uses_[source] == use; },
        [this](AudioSource* s) { Release(s); }));
}

// Sets up a source without starting it, so the caller can choose between Play and PlayDelayed.
AudioSource* AudioManager::Start2D(const AudioClipPtr& clip, bool loop, float volume) {
    AudioSource* source = Acquire();
    source->clip = clip;
    source->loop = loop;
    source->volume = volume;
    source->spatialBlend = 0.f;
    source->transform()->SetPosition(transform()->position());
    return source;
}

void AudioManager::Play(const std::string& id) {
    AudioClipPtr clip;
    if (!TryGetClip(id, clip)) return;
    AudioSource* source = Start2D(clip, false, 1.f);
    source->Play();
    WatchRelease(source);
}

void AudioManager::PlayDelayed(const std::string& id, float delay) {
    AudioClipPtr clip;
    if (!TryGetClip(id, clip)) return;
    AudioSource* source = Start2D(clip, false, 1.f);
    source->PlayDelayed(delay);
    WatchRelease(source);
}

void AudioManager::Play(const std::string& id, bool loop) {
    Play(id, loop, 1.f);
}

void AudioManager::Play(const std::string& id, bool loop, float volume) {
    AudioClipPtr clip;
    TryGetClip(id, clip);
    AudioSource* source = Start2D(clip, loop, volume);
    source->Play();
    // A loop gets no watcher and holds its source until Stop releases it.
    if (!loop) WatchRelease(source);
}

void AudioManager::PlayAt(const std::string& id, const Vector3& position, float dis, float volume,
                          bool loop) {
    AudioClipPtr clip;
    TryGetClip(id, clip);
    AudioSource* source = Acquire();
    source->clip = clip;
    source->volume = volume;
    source->spatialBlend = 1.f;
    source->rolloff = rolloffCurve;
    source->loop = loop;
    source->maxDistance = dis;
    source->transform()->SetPosition(position);
    source->Play();
    if (!loop) WatchRelease(source);
}

// Stops one sound per call, the earliest started that is still active. Matching is by clip, so two
// ids sharing a clip cannot be told apart.
void AudioManager::Stop(const std::string& id) {
    AudioClipPtr clip;
    if (!TryGetClip(id, clip)) return;
    for (const Ref<AudioSource>& ref : activeSources_) {
        AudioSource* source = ref.Get();
        if (source && source->clip == clip) {
            Release(source);
            // Release has just erased from the list being walked, so the loop must not continue.
            return;
        }
    }
}

// Counts sources not yet given back, so a one-shot that has just ended is included until its
// watcher runs.
int AudioManager::ActiveCountOf(const std::string& id) const {
    AudioClipPtr clip;
    if (!TryGetClip(id, clip)) return 0;
    int n = 0;
    for (const Ref<AudioSource>& ref : activeSources_)
        if (ref && ref->clip == clip) ++n;
    return n;
}

GW_REGISTER_COMPONENT(AudioManager);

}  // namespace gw
