// The colour of a new piece: the level's colours only, and the colours the cell bans never drawn.
#include "items/color_generator.h"

#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "level/level_data.h"
#include "platform/headless_driver.h"
#include "platform/random.h"

namespace Brisvale::Scripts::Items {
namespace {

// Each test sets its own colour limit on a fresh LevelData, and the destructor puts the earlier
// one back because THIS is global and would otherwise carry over into later tests. The fixed seed
// makes every run draw the same numbers.
class ColorGeneratorTest : public ::testing::Test {
protected:
    ColorGeneratorTest() : previous(Level::LevelData::THIS) {
        Platform::Random::InitState(7);
        Level::LevelData::THIS = std::make_shared<Level::LevelData>();
    }
    ~ColorGeneratorTest() override { Level::LevelData::THIS = previous; }

    // Repeats the draw 500 times, so with six colours or fewer a permitted colour is practically
    // certain to turn up and the set can be compared exactly.
    static std::set<int> Draws(int maxColors, int exceptColor) {
        std::set<int> seen;
        for (int i = 0; i < 500; ++i)
            seen.insert(ColorGenerator::GenColor(nullptr, maxColors, exceptColor, false));
        return seen;
    }

    std::shared_ptr<Level::LevelData> previous;
};

TEST_F(ColorGeneratorTest, DrawsEveryColourOfTheLevelAndNoOther) {
    struct Case {
        int colorLimit, maxColors;
        std::set<int> colours;
    };
    // The smaller bound decides: limit 5 with maximum 6 gives 0 to 4, limit 6 with maximum 4 gives
    // 0 to 3.
    const Case cases[] = {{5, 6, {0, 1, 2, 3, 4}}, {3, 6, {0, 1, 2}}, {6, 4, {0, 1, 2, 3}}};
    for (const Case& c : cases) {
        Level::LevelData::THIS->colorLimit = c.colorLimit;
        EXPECT_EQ(Draws(c.maxColors, -1), c.colours) << "colour limit " << c.colorLimit;
    }
}

TEST_F(ColorGeneratorTest, TheExceptedColourIsNeverDrawn) {
    Level::LevelData::THIS->colorLimit = 4;
    EXPECT_EQ(Draws(6, 2), (std::set<int>{0, 1, 3}));
}

TEST_F(ColorGeneratorTest, TheSameSeedDrawsTheSameColours) {
    auto sequence = [] {
        // Reseeding belongs inside the lambda, or the second call would carry on where the first
        // stopped.
        Platform::Random::InitState(11);
        std::vector<int> colours;
        for (int i = 0; i < 20; ++i) colours.push_back(ColorGenerator::GenColor(nullptr, 6, -1, false));
        return colours;
    };
    EXPECT_EQ(sequence(), sequence());
}

}  // namespace
}  // namespace Brisvale::Scripts::Items
