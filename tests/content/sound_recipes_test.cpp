// The sound catalogue: every clip the game plays exists, sounds, stays in range and loops clean.
#include "content/sound_recipes.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/debug_log.h"
#include "platform/playable_clip.h"

using namespace Brisvale::Platform;
using namespace Brisvale::Content;

namespace {

int ZeroCrossings(const AudioClip& clip) {
    int crossings = 0;
    for (std::size_t i = 1; i < clip.samples().size(); ++i)
        if ((clip.samples()[i - 1] < 0.0f) != (clip.samples()[i] < 0.0f)) ++crossings;
    return crossings;
}

TEST(SoundRecipes, EverySingleClipOfTheGameIsThereAndPlayable) {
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

TEST(SoundRecipes, EveryClipListHasItsVariantsNamedInOrder) {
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

TEST(SoundRecipes, TheNamesItListsAreTheOnesItMakes) {
    for (const std::string_view name : SoundRecipes::ClipNames())
        EXPECT_TRUE(SoundRecipes::Synthesize(name)) << name;
    for (const std::string_view name : SoundRecipes::ListNames())
        EXPECT_FALSE(SoundRecipes::SynthesizeList(name).empty()) << name;
}

TEST(SoundRecipes, MusicTracksLastWholeBarsAndLoopWithoutAStep) {
    const std::vector<AudioClip>& music = Audio::Clips("music");
    ASSERT_EQ(music.size(), 2u);
    // Four chords of eight steps: 0.25 s steps on the map, 0.15 s in a level.
    EXPECT_EQ(music[0].samples().size(), 8u * 44100u);
    EXPECT_EQ(music[1].samples().size(), static_cast<std::size_t>(4.8 * 44100 + 0.5));
}

TEST(SoundRecipes, StarChimesRiseFromTheFirstStarToTheThird) {
    const std::vector<AudioClip>& stars = Audio::Clips("star");
    ASSERT_EQ(stars.size(), 3u);
    EXPECT_LT(ZeroCrossings(stars[0]), ZeroCrossings(stars[1]));
    EXPECT_LT(ZeroCrossings(stars[1]), ZeroCrossings(stars[2]));
}

TEST(SoundRecipes, SynthesisIsTheSameEveryTimeNoiseIncluded) {
    const std::optional<AudioClip> first = SoundRecipes::Synthesize("explosion");
    const std::optional<AudioClip> second = SoundRecipes::Synthesize("explosion");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->samples(), second->samples());
}

TEST(SoundRecipes, TheLibraryMakesEachClipOnceAndKeepsIt) {
    const AudioClip& first = Audio::Clip("cash");
    EXPECT_EQ(&first, &Audio::Clip("cash"));
    EXPECT_EQ(&Audio::Clips("swish"), &Audio::Clips("swish"));
}

TEST(SoundRecipes, UnknownNamesAreLoggedOnceAndGiveNothingToPlay) {
    EXPECT_FALSE(SoundRecipes::Synthesize("kaboom"));
    EXPECT_TRUE(SoundRecipes::SynthesizeList("kaboom").empty());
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

}  // namespace
