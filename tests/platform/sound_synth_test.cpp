// The synthesized clip library: every clip the game plays exists, sounds, stays in range and loops clean.
#include "platform/sound_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/audio.h"
#include "platform/debug_log.h"

using namespace Brisvale::Platform;

namespace {

float Rms(const AudioClip& clip) {
    double sum = 0.0;
    for (const float sample : clip.samples()) sum += double(sample) * sample;
    return static_cast<float>(std::sqrt(sum / double(clip.samples().size())));
}

int ZeroCrossings(const AudioClip& clip) {
    int crossings = 0;
    for (std::size_t i = 1; i < clip.samples().size(); ++i)
        if ((clip.samples()[i - 1] < 0.0f) != (clip.samples()[i] < 0.0f)) ++crossings;
    return crossings;
}

// What every clip must be: audible, never past the peak, silent at both ends (no click at the start,
// none at the end, and a loop that joins without a step).
void ExpectPlayable(const AudioClip& clip) {
    SCOPED_TRACE(clip.name());
    ASSERT_FALSE(clip.samples().empty());
    EXPECT_GT(Rms(clip), 0.01f);
    for (const float sample : clip.samples()) ASSERT_LE(std::abs(sample), SoundSynth::Peak + 1e-6f);
    EXPECT_NEAR(clip.samples().front(), 0.0f, 1e-6f);
    EXPECT_NEAR(clip.samples().back(), 0.0f, 1e-6f);
}

TEST(SoundSynth, EverySingleClipOfTheGameIsThereAndPlayable) {
    for (const char* name :
         {"click", "alert", "timeOut", "cash", "boostBomb", "boostColorReplace", "wrongMatch", "noMatch",
          "ingredient", "spiral", "explosion", "explosion2", "strippedExplosion", "colorBombExpl", "catFoot",
          "block_destroy", "appearStipedColorBomb"}) {
        SCOPED_TRACE(name);
        const AudioClip& clip = Audio::Clip(name);
        EXPECT_EQ(clip.name(), name);
        EXPECT_EQ(clip.frequency(), 44100);
        EXPECT_EQ(clip.channels(), 1);
        EXPECT_GT(clip.length(), 0.03f);
        EXPECT_LT(clip.length(), 2.0f);
        ExpectPlayable(clip);
    }
}

TEST(SoundSynth, EveryClipListHasItsVariantsNamedInOrder) {
    struct Case {
        const char* list;
        std::size_t count;
    };
    // The game draws from swish, drop and destroy at random, plays star i for star i, gameOver and
    // complete by element, one combo clip per combo word, and music 1 on the map and 2 in a level.
    for (const Case& c : {Case{"swish", 3}, Case{"drop", 3}, Case{"destroy", 3}, Case{"star", 3},
                          Case{"gameOver", 2}, Case{"complete", 2}, Case{"combo", 4}, Case{"music", 2}}) {
        SCOPED_TRACE(c.list);
        const std::vector<AudioClip>& clips = Audio::Clips(c.list);
        ASSERT_EQ(clips.size(), c.count);
        for (std::size_t i = 0; i < clips.size(); ++i) {
            EXPECT_EQ(clips[i].name(), c.list + std::to_string(i + 1));
            ExpectPlayable(clips[i]);
        }
    }
}

TEST(SoundSynth, TheNamesItListsAreTheOnesItMakes) {
    for (const std::string_view name : SoundSynth::ClipNames())
        EXPECT_TRUE(SoundSynth::Synthesize(name)) << name;
    for (const std::string_view name : SoundSynth::ListNames())
        EXPECT_FALSE(SoundSynth::SynthesizeList(name).empty()) << name;
}

TEST(SoundSynth, MusicTracksLastWholeBarsAndLoopWithoutAStep) {
    const std::vector<AudioClip>& music = Audio::Clips("music");
    ASSERT_EQ(music.size(), 2u);
    // Four chords of eight steps: 0.25 s steps on the map, 0.15 s in a level.
    EXPECT_EQ(music[0].samples().size(), 8u * 44100u);
    EXPECT_EQ(music[1].samples().size(), static_cast<std::size_t>(4.8 * 44100 + 0.5));
}

TEST(SoundSynth, StarChimesRiseFromTheFirstStarToTheThird) {
    const std::vector<AudioClip>& stars = Audio::Clips("star");
    ASSERT_EQ(stars.size(), 3u);
    EXPECT_LT(ZeroCrossings(stars[0]), ZeroCrossings(stars[1]));
    EXPECT_LT(ZeroCrossings(stars[1]), ZeroCrossings(stars[2]));
}

TEST(SoundSynth, SynthesisIsTheSameEveryTimeNoiseIncluded) {
    const std::optional<AudioClip> first = SoundSynth::Synthesize("explosion");
    const std::optional<AudioClip> second = SoundSynth::Synthesize("explosion");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->samples(), second->samples());
}

TEST(SoundSynth, TheLibraryMakesEachClipOnceAndKeepsIt) {
    const AudioClip& first = Audio::Clip("cash");
    EXPECT_EQ(&first, &Audio::Clip("cash"));
    EXPECT_EQ(&Audio::Clips("swish"), &Audio::Clips("swish"));
}

TEST(SoundSynth, UnknownNamesAreLoggedOnceAndGiveNothingToPlay) {
    EXPECT_FALSE(SoundSynth::Synthesize("kaboom"));
    EXPECT_TRUE(SoundSynth::SynthesizeList("kaboom").empty());
    // The library is process-wide; a fresh name each run keeps the test repeatable.
    static int run = 0;
    const std::string clip = "notAClip" + std::to_string(++run);
    const std::string list = "notAList" + std::to_string(run);
    LogCapture log;
    EXPECT_TRUE(Audio::Clip(clip).samples().empty());
    EXPECT_TRUE(Audio::Clips(list).empty());
    EXPECT_TRUE(log.ContainsError(clip));
    EXPECT_TRUE(log.ContainsError(list));
    const std::size_t linesAfterFirstLookup = log.Lines().size();
    Audio::Clip(clip);
    Audio::Clips(list);
    EXPECT_EQ(log.Lines().size(), linesAfterFirstLookup);
}

TEST(SoundSynth, ToneTimesBecomeSampleCounts) {
    using enum SoundSynth::Wave;
    const SoundSynth::Tone tones[] = {{Sine, 0.0f, 0.1f, 440.0f, 440.0f, 0.5f, 0.005f, 0.0f},
                                      {Square, 0.2f, 0.05f, 220.0f, 110.0f, 0.2f, 0.005f, 10.0f}};
    const AudioClip clip = SoundSynth::Mix("two", tones);
    EXPECT_EQ(clip.samples().size(), 11025u);
    // The gap between the tones is silent.
    for (std::size_t i = 4410; i < 8820; ++i) ASSERT_EQ(clip.samples()[i], 0.0f) << i;
    // The held sine reaches its volume after the attack.
    float loudest = 0.0f;
    for (std::size_t i = 0; i < 4410; ++i) loudest = std::max(loudest, std::abs(clip.samples()[i]));
    EXPECT_NEAR(loudest, 0.5f, 0.01f);
}

TEST(SoundSynth, LoudMixesAreScaledToThePeakInsteadOfClipping) {
    using enum SoundSynth::Wave;
    const SoundSynth::Tone tones[] = {{Square, 0.0f, 0.1f, 100.0f, 100.0f, 0.9f, 0.005f, 0.0f},
                                      {Square, 0.0f, 0.1f, 100.0f, 100.0f, 0.9f, 0.005f, 0.0f}};
    const AudioClip clip = SoundSynth::Mix("loud", tones);
    float loudest = 0.0f;
    for (const float sample : clip.samples()) loudest = std::max(loudest, std::abs(sample));
    EXPECT_NEAR(loudest, SoundSynth::Peak, 1e-5f);
}

TEST(SoundSynth, UnusableTonesAreLeftOutWithAnError) {
    using enum SoundSynth::Wave;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const SoundSynth::Tone tones[] = {
        {Sine, 0.0f, 0.1f, 440.0f, 440.0f, 0.5f, 0.005f, 0.0f},
        {Sine, 0.0f, -1.0f, 440.0f, 440.0f, 0.5f, 0.005f, 0.0f},
        {Sine, 1e9f, 0.1f, 440.0f, 440.0f, 0.5f, 0.005f, 0.0f},
        {Noise, 0.0f, 0.1f, 0.0f, 440.0f, 0.5f, 0.005f, 0.0f},
        {Square, 0.0f, 0.1f, 440.0f, nan, 0.5f, 0.005f, 0.0f},
    };
    LogCapture log;
    const AudioClip clip = SoundSynth::Mix("broken", tones);
    EXPECT_EQ(clip.samples().size(), 4410u);
    EXPECT_TRUE(log.ContainsError("broken"));
    ExpectPlayable(clip);
}

}  // namespace
