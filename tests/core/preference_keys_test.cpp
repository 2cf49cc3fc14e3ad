// The per-level preference keys: their stored form is the save format and must not drift.
#include "core/preference_keys.h"

#include <gtest/gtest.h>

namespace Brisvale::Scripts::Core {
namespace {

TEST(PreferenceKeysTest, PerLevelKeysKeepTheirStoredForm) {
    struct Case {
        int level;
        const char* mission;
        const char* stars;
        const char* score;
    };
    const Case cases[] = {
        {1, "", "Level.001.StarsCount", "Score1"},
        {12, "", "Level.012.StarsCount", "Score12"},
        {1234, "", "Level.1234.StarsCount", "Score1234"},
        {7, "Bomb", "BombLevel.007.StarsCount", "BombScore7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelStarsKey(c.level, c.mission), c.stars);
        EXPECT_EQ(LevelScoreKey(c.level, c.mission), c.score);
    }
}

}  // namespace
}  // namespace Brisvale::Scripts::Core
