#pragma once
// A sound clip that a scene file names ("cueClip": "MultitoolCue"); it is looked up (and
// made, for synthesised clips) the first time it is played, not while the scene loads.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Fields.h"

namespace gw {

struct NamedClip {
    std::string name;
    AudioClipPtr clip;

    NamedClip() = default;
    NamedClip(std::string clipName) : name(std::move(clipName)) {}
    NamedClip(AudioClipPtr made) : clip(std::move(made)) {}

    /// The clip, found by name on first use; null when nothing of that name exists.
    const AudioClipPtr& Get() {
        if (!clip && !name.empty()) clip = FindAudioClip(name);
        return clip;
    }
};

/// Visits a clip as its name.
inline void VisitClip(FieldVisitor& v, const char* field, NamedClip& c) {
    std::string n = c.clip ? c.clip->name() : c.name;
    v.Value(field, n);
    if (v.Loading() && n != (c.clip ? c.clip->name() : c.name)) c = NamedClip(n);
}

/// Visits a list of clips as a list of names.
inline void VisitClips(FieldVisitor& v, const char* field, std::vector<NamedClip>& list) {
    std::size_t size = list.size();
    if (!v.BeginArray(field, size)) return;
    if (v.Loading()) list.resize(size);
    for (NamedClip& c : list) VisitClip(v, nullptr, c);
    v.EndArray();
}

}  // namespace gw
