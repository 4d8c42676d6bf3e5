// Spoken lines from espeak-ng: real durations, voices, cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/audio/SpeechSynth.h"

namespace gw {
namespace {

TEST(SpeechSynth, LinesLastTheirSpokenLengthLongerTextLonger) {
    ASSERT_TRUE(SpeechSynth::Available());
    auto shortLine = SpeechSynth::Speak("en", "Stop.", SpeechVoice::Male);
    auto longLine = SpeechSynth::Speak(
        "en", "Welcome to the checkpoint. Measure every survivor before you let them in.",
        SpeechVoice::Male);
    // Fatal, because the lines below dereference both clips.
    ASSERT_TRUE(shortLine && longLine);
    EXPECT_GT(shortLine->length(), 0.1f);
    EXPECT_GT(longLine->length(), 2.f * shortLine->length());
    EXPECT_LT(longLine->length(), 10.f);
    EXPECT_EQ(longLine->frequency(), 22050);
    // Real speech, not a silent stand-in.
    auto peak = std::max_element(longLine->samples().begin(), longLine->samples().end(),
                                 [](auto a, auto b) { return std::abs(a) < std::abs(b); });
    // About 9 % of the 16-bit full scale of 32767.
    EXPECT_GT(std::abs(*peak), 3000);
}

/// Median pitch of the voiced 40 ms frames, by autocorrelation between 60 and 400 Hz.
float MedianPitch(const AudioClip& clip) {
    const auto& x = clip.samples();
    const int rate = clip.frequency();
    // A 25th of a second: 882 samples at 22050 Hz.
    const int frame = rate / 25;
    std::vector<float> pitches;
    // Two whole frames must remain, because the correlation reads up to one lag beyond the frame.
    // The longest lag, rate / 60 = 367 samples, is shorter than a frame of 882.
    for (std::size_t start = 0; start + 2 * frame < x.size(); start += frame) {
        double energy = 0;
        // Summed as double, since a few squares of loud 16-bit samples already exceed an int.
        for (int i = 0; i < frame; ++i) energy += double(x[start + i]) * x[start + i];
        // Frames with an RMS below 1500 are skipped, so pauses add no pitch.
        if (energy / frame < 1500.0 * 1500.0) continue;
        int bestLag = 0;
        double best = 0;
        // The lag is the period in samples, so short lags mean high pitches: 55 is about 400 Hz,
        // 100 is 220.5 Hz and 367 is about 60 Hz.
        for (int lag = rate / 400; lag <= rate / 60; ++lag) {
            double c = 0;
            for (int i = 0; i < frame; ++i) c += double(x[start + i]) * x[start + i + lag];
            if (c > best) best = c, bestLag = lag;
        }
        // A voiced frame resembles itself one period later; noise does not reach half its own
        // energy. Passing this test also means bestLag was set, so the division is never by zero.
        if (best > 0.5 * energy) pitches.push_back(float(rate) / bestLag);
    }
    if (pitches.empty()) return 0.f;
    // Only the middle element needs its sorted place. A median keeps a few frames with a misjudged
    // period from shifting the result.
    std::nth_element(pitches.begin(), pitches.begin() + pitches.size() / 2, pitches.end());
    return pitches[pitches.size() / 2];
}

TEST(SpeechSynth, TheFemaleVoiceSpeaksHigherThanTheMale) {
    auto male = SpeechSynth::Speak("en", "Open your bag, please.", SpeechVoice::Male);
    auto female = SpeechSynth::Speak("en", "Open your bag, please.", SpeechVoice::Female);
    ASSERT_TRUE(male && female);
    EXPECT_GT(female->length(), 0.3f);
    float he = MedianPitch(*male), she = MedianPitch(*female);
    // Also rejects the 0 returned when no frame was voiced, which would let the ratio below pass
    // for any positive female pitch.
    EXPECT_GT(he, 70.f);
    EXPECT_GT(she, 1.4f * he) << "male " << he << " Hz, female " << she << " Hz";
}

TEST(SpeechSynth, LinesAreCachedPerLocaleTextAndVoice) {
    // Starts from an empty cache so the count at the end covers this test's lines alone.
    SpeechSynth::ClearCache();
    auto a = SpeechSynth::Speak("en", "Next, please.", SpeechVoice::Male);
    EXPECT_EQ(SpeechSynth::Speak("en", "Next, please.", SpeechVoice::Male), a);
    EXPECT_NE(SpeechSynth::Speak("en", "Next, please.", SpeechVoice::Female), a);
    EXPECT_NE(SpeechSynth::Speak("de", "Next, please.", SpeechVoice::Male), a);
    // English male, English female and German male; the repeated request adds no entry.
    EXPECT_EQ(SpeechSynth::cacheSize(), 3);
}

TEST(SpeechSynth, SubtitleTagsAreNotSpokenAndOddLocalesFallBack) {
    auto plain = SpeechSynth::Speak("en", "You have 300 dollars.", SpeechVoice::Male);
    auto tagged = SpeechSynth::Speak("en", "You have <color=green>300</color> <b>dollars</b>.",
                                     SpeechVoice::Male);
    // espeak-ng carries a little state from line to line, so the same words may differ by a
    // few samples; tags spoken aloud would add whole words.
    EXPECT_NEAR(tagged->length(), plain->length(), 0.02f);
    // Region variants and unknown languages still speak.
    EXPECT_GT(SpeechSynth::Speak("en_US", "Hello there.", SpeechVoice::Female)->length(), 0.3f);
    EXPECT_GT(SpeechSynth::Speak("xx-YY", "Hello there.", SpeechVoice::Male)->length(), 0.3f);
    // Blank text still yields a clip, with length zero, so the result can be dereferenced.
    EXPECT_EQ(SpeechSynth::Speak("en", "   ", SpeechVoice::Male)->length(), 0.f);
}

}  // namespace
}  // namespace gw
