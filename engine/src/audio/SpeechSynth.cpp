/*
 * Turns a line of text into an audio clip with espeak-ng and caches the result by locale, voice
 * and text. Speak checks the cache, strips tags, starts the engine on first need, picks a voice,
 * collects the samples through a callback and trims the silence. If a step fails it returns a
 * silent clip of about reading length, so callers still get a duration to wait for. The public
 * functions lock one mutex, because the engine, the cache and the callback's target are shared by
 * the whole process.
 */
#include "engine/audio/SpeechSynth.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace gw {

namespace {

constexpr int kSpeechRate = 160;          // words per minute: a little slower than espeak's 175
constexpr int kSilenceThreshold = 160;    // |sample| below this counts as silence when trimming
constexpr double kLeadKeep = 0.02;        // seconds kept before the first sound
constexpr double kTailKeep = 0.08;        // and after the last

// Failed is final: Start does not try again, so the error is logged once.
enum class State { Untried, Ready, Failed };

struct Synth {
    std::mutex mutex;  // espeak-ng is one global engine
    State state = State::Untried;
    // Until the engine reports its own rate, blank and silent clips use this one.
    int sampleRate = 22050;
    std::string currentVoice;
    std::map<std::string, AudioClipPtr> cache;
    // Where OnSynth appends samples; set only while Speak is synthesizing.
    std::vector<std::int16_t>* sink = nullptr;
};

Synth& Instance() {
    static Synth synth;
    return synth;
}

int OnSynth(short* wav, int count, espeak_EVENT*) {
    Synth& s = Instance();
    // espeak-ng delivers speech in pieces and marks the end with a null wav. No lock is taken
    // here, since Speak already holds the mutex.
    if (wav && count > 0 && s.sink) s.sink->insert(s.sink->end(), wav, wav + count);
    return 0;
}

bool Start(Synth& s) {
    if (s.state != State::Untried) return s.state == State::Ready;
    // In this mode samples go to the callback instead of a sound card. DONT_EXIT makes missing
    // voice data an error return rather than the end of the process.
    int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr,
                                 espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0) {
        s.state = State::Failed;
        LogError("speech: espeak-ng did not start (voice data missing?); spoken lines are silent");
        return false;
    }
    s.sampleRate = rate;
    espeak_SetSynthCallback(&OnSynth);
    espeak_SetParameter(espeakRATE, kSpeechRate, 0);
    s.state = State::Ready;
    return true;
}

/// "en_US" -> "en-us"; empty -> "en".
std::string NormaliseLocale(std::string_view locale) {
    std::string out;
    for (char c : locale) {
        if (c == '_') c = '-';
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out.empty() ? "en" : out;
}

/// Language codes whose espeak-ng voice goes by another name.
std::string VoiceLanguage(const std::string& language) {
    if (language == "zh") return "cmn";
    if (language == "no") return "nb";
    if (language == "iw") return "he";
    if (language == "in") return "id";
    return language;
}

// Tries names from the most to the least specific: "zh-hk" gives zh-hk, yue, zh, cmn, en. Returns
// false only if English fails too. The engine must have been started.
bool SelectVoice(Synth& s, const std::string& locale, SpeechVoice voice) {
    const char* variant = voice == SpeechVoice::Female ? "+f2" : "";
    std::vector<std::string> candidates{locale};
    std::string language = locale.substr(0, locale.find('-'));
    if (language == "zh" && (locale.find("-hk") != std::string::npos ||
                             locale.find("-yue") != std::string::npos))
        candidates.push_back("yue");
    if (language != locale) candidates.push_back(language);
    if (VoiceLanguage(language) != language) candidates.push_back(VoiceLanguage(language));
    candidates.push_back("en");
    for (const auto& language : candidates) {
        std::string name = language + variant;
        // The engine still has this voice selected, so it need not be loaded again.
        if (name == s.currentVoice) return true;
        if (espeak_SetVoiceByName(name.c_str()) == EE_OK) {
            s.currentVoice = name;
            return true;
        }
    }
    return false;
}

/// Rich-text tags (<b>, <color=red>, </color>) are for the subtitles, not the voice.
std::string StripTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            std::size_t j = i + 1;
            if (j < text.size() && text[j] == '/') ++j;
            std::size_t nameStart = j;
            while (j < text.size() && std::isalpha(static_cast<unsigned char>(text[j]))) ++j;
            if (j > nameStart) {
                std::size_t close = text.find('>', j);
                // Only a name followed directly by > or = counts as a tag, so "a < b" and "<y and
                // z>" are spoken as written.
                if (close != std::string_view::npos && (text[j] == '>' || text[j] == '=')) {
                    // The loop's own increment then steps past the >.
                    i = close;
                    continue;
                }
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

/// Seconds a silent stand-in lasts: about the time it takes to read the line.
float ReadingTime(std::string_view text) {
    // Counts 14 bytes a second: 70 bytes last 5 s, and anything under 7 bytes gets the minimum of
    // 0.5 s.
    return std::clamp(static_cast<float>(text.size()) / 14.f, 0.5f, 12.f);
}

void Trim(std::vector<std::int16_t>& pcm, int rate) {
    auto loud = [](std::int16_t x) { return std::abs(static_cast<int>(x)) > kSilenceThreshold; };
    auto first = std::find_if(pcm.begin(), pcm.end(), loud);
    // Nothing loud enough leaves pcm empty, which Speak treats as a failure.
    if (first == pcm.end()) {
        pcm.clear();
        return;
    }
    // base() of the reverse iterator points one past the last loud sample, so it serves directly
    // as an end.
    auto last = std::find_if(pcm.rbegin(), pcm.rend(), loud).base();
    std::ptrdiff_t lead = static_cast<std::ptrdiff_t>(kLeadKeep * rate);
    std::ptrdiff_t tail = static_cast<std::ptrdiff_t>(kTailKeep * rate);
    // At 22050 Hz the lead is 441 samples: a first sound at 1000 cuts from 559, one at 300 keeps
    // everything before it.
    std::ptrdiff_t begin = std::max<std::ptrdiff_t>(0, (first - pcm.begin()) - lead);
    std::ptrdiff_t end = std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(pcm.size()),
                                                  (last - pcm.begin()) + tail);
    pcm = std::vector<std::int16_t>(pcm.begin() + begin, pcm.begin() + end);
}

}  // namespace

AudioClipPtr SpeechSynth::Speak(std::string_view locale, std::string_view text,
                                SpeechVoice voice) {
    Synth& s = Instance();
    std::lock_guard lock(s.mutex);
    std::string lang = NormaliseLocale(locale);
    // The separator keeps the fields from running together. The text goes in with its tags, so the
    // same words with other markup are cached separately.
    std::string key = lang + '\x1f' + (voice == SpeechVoice::Female ? 'f' : 'm') + '\x1f';
    key.append(text);
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;

    std::string spoken = StripTags(text);
    std::string name = "Speech/" + lang + (voice == SpeechVoice::Female ? "/female/" : "/male/") +
                       spoken.substr(0, 32);
    AudioClipPtr clip;
    bool blank = std::all_of(spoken.begin(), spoken.end(),
                             [](unsigned char c) { return std::isspace(c); });
    // Blank lines get a clip without samples and do not start the engine; AudioSource plays
    // nothing for such a clip.
    if (blank) {
        clip = AudioClip::Create(name, s.sampleRate, {});
    } else if (!Start(s) || !SelectVoice(s, lang, voice)) {
        clip = AudioClip::Silence(name, ReadingTime(spoken), s.sampleRate);
    } else {
        std::vector<std::int16_t> pcm;
        s.sink = &pcm;
        espeak_ERROR err = espeak_Synth(spoken.c_str(), spoken.size() + 1, 0, POS_CHARACTER, 0,
                                        espeakCHARS_UTF8, nullptr, nullptr);
        // Waits until all samples have arrived; only then may sink be cleared and pcm trimmed.
        espeak_Synchronize();
        s.sink = nullptr;
        Trim(pcm, s.sampleRate);
        if (err != EE_OK || pcm.empty()) {
            LogError("speech: could not speak \"" + spoken.substr(0, 40) + "\"");
            clip = AudioClip::Silence(name, ReadingTime(spoken), s.sampleRate);
        } else {
            clip = AudioClip::Create(name, s.sampleRate, std::move(pcm));
        }
    }
    s.cache.emplace(std::move(key), clip);
    return clip;
}

// Starts the engine if nothing has yet, so the first call may be slow.
bool SpeechSynth::Available() {
    Synth& s = Instance();
    std::lock_guard lock(s.mutex);
    return Start(s);
}

void SpeechSynth::ClearCache() {
    Synth& s = Instance();
    std::lock_guard lock(s.mutex);
    s.cache.clear();
}

int SpeechSynth::cacheSize() {
    Synth& s = Instance();
    std::lock_guard lock(s.mutex);
    return static_cast<int>(s.cache.size());
}

}  // namespace gw
