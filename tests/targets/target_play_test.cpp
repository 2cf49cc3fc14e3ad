// Targets in play: every collecting action, star and score targets, several counters, waiting for the
// moves to run out and sub-levels, each on a tiny level played with real swaps.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "blocks/square.h"
#include "core/level_manager.h"
#include "level/level_data.h"
#include "platform/time.h"
#include "support/board_fixture.h"

namespace Brisvale::Tests {

namespace {

using Scripts::Core::GameState;
using Scripts::Core::LevelManager;

// Plays real swaps on 5 by 5 boards and checks whether the level is won. A TargetCase holds the
// target, the board and the swaps; LevelText turns it into level JSON, the fixture writes and
// opens that level, and Play makes the swaps one after another. The parameterised test covers win
// or no win for each case, while the tests after it look at flight timing, sub-level counts and
// the state line of the dump. A level must be written before it is opened, and opened before
// Level() is used.
struct SwapMove {
    int col1, row1, col2, row2;
};

// Yellow completes the top row; red completes the bottom row. Nothing else matches on this board, and
// yellow first leaves red's pieces where they were.
constexpr SwapMove Yellow{2, 0, 3, 0};
// Moves the 0 at column 2, row 3 down one cell, so the bottom row goes from 0 0 1 2 3 to 0 0 0 2 3
// and its first three cells clear.
constexpr SwapMove Red{2, 3, 2, 4};
// The same swap as red, dragged from the other end: the dragged piece survives the turn.
constexpr SwapMove RedFromBelow{2, 4, 2, 3};
// Holds one JSON member without braces, because LevelText splices it into each field object. Row 0
// is the top, 0 is red and 1 is yellow.
constexpr const char* Pieces =
    R"("items": ["1 1 2 1 4", "1 2 3 4 0", "2 3 4 0 1", "3 4 0 1 2", "0 0 1 2 3"])";
// An ingredient above the bottom row: red's run brings it down.
constexpr const char* IngredientPieces =
    R"("items": ["1 1 2 1 4", "1 2 3 4 0", "2 3 4 0 1", "3 I0 0 1 2", "0 0 1 2 3"])";
// An ingredient on the bottom row already, collected by the next swap that leaves its dragged piece.
constexpr const char* IngredientAtBottomPieces =
    R"("items": ["1 1 2 1 4", "1 2 3 4 0", "2 3 4 0 1", "3 4 0 1 2", "0 0 1 2 I0"])";

constexpr const char* PlainBlocks =
    R"("blocks": ["o o o o o", "o o o o o", "o o o o o", "o o o o o", "o o o o o"])";
// Sugar on the three cells red clears.
constexpr const char* SugarBlocks = R"("legend": {"S": ["EmptySquare", "SugarSquare"]},
    "blocks": ["o o o o o", "o o o o o", "o o o o o", "o o o o o", "S S S o o"])";
// Jelly everywhere but the two cells at the bottom left, which red's run reaches from a jelly cell.
constexpr const char* JellyBlocks = R"("legend": {"J": ["EmptySquare", "JellyBlock"]},
    "blocks": ["J J J J J", "J J J J J", "J J J J J", "J J J J J", "o o J J J"])";
// Jelly hidden under sugar on the cells red clears.
constexpr const char* HiddenJellyBlocks = R"("legend": {"C": ["EmptySquare", "JellyBlock", "SugarSquare"]},
    "blocks": ["o o o o o", "o o o o o", "o o o o o", "o o o o o", "C C C o o"])";

// Each count is 3, just what one run of that colour destroys, so a single swap finishes one
// counter and leaves the other untouched.
constexpr const char* RedAndYellow = R"([{"type": "CollectItems", "count": 3, "sprites": ["item_red"]},
    {"type": "CollectItems", "count": 3, "sprites": ["item_yellow"]}])";
constexpr const char* RedUntilMovesOut =
    R"([{"type": "CollectItems", "count": 3, "sprites": ["item_red"], "notFinishUntilMoveOut": true}])";

// Cases are filled by position, so one that needs its own pieces must also spell out limit and
// fields, even at their defaults of 20 and 1.
struct TargetCase {
    const char* name;
    const char* target;   // the level's target logic kind
    const char* targets;  // the level's target list
    const char* blocks;
    std::vector<SwapMove> swaps;
    bool won;
    int limit = 20;
    int fields = 1;
    const char* pieces = Pieces;
};

// GoogleTest finds this overload through the namespace of TargetCase, so it must stay beside the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const TargetCase& c, std::ostream* out) {
    *out << c.name;
}

// Repeats the same blocks and pieces for each field, so a swap that works in the first sub-level
// works again in the next. The first star needs 30 points, which is what one run of three scores,
// so a single swap is enough for the star cases. The name, swaps and expected result are not part
// of the text.
std::string LevelText(const TargetCase& c) {
    std::string fields;
    for (int f = 0; f < c.fields; ++f) {
        if (f > 0) fields += ", ";
        fields += std::string(R"({"maxRows": 5, "maxCols": 5, )") + c.blocks + ", " + c.pieces + "}";
    }
    return R"({"version": 1, "limitType": "MOVES", "limit": )" + std::to_string(c.limit) +
           R"(, "colorLimit": 5, "stars": [30, 100000, 200000], "target": ")" + c.target +
           R"(", "targets": )" + c.targets + R"(, "subTargets": [{"count": 1}], "fields": [)" + fields + "]}";
}

class TargetPlayTest : public BoardFixture, public ::testing::WithParamInterface<TargetCase> {
protected:
    // THIS is dereferenced without a check, so the tests call this only after asserting that
    // OpenLevel succeeded.
    LevelManager& Level() const { return *LevelManager::THIS; }

    // Press, drag and release without waiting for the turn.
    void Drag(const SwapMove& swap) {
        Press(swap.col1, swap.row1);
        DragTo(swap.col2, swap.row2);
        Release(swap.col2, swap.row2);
    }

    // Plays the swaps; after each one the board settles, the flights land and a win is confirmed.
    void Play(const std::vector<SwapMove>& swaps) {
        // The wait belongs inside the loop: with two fields the second swap is meant for the
        // second board, which is in place only once the first win has been handled.
        for (const SwapMove& swap : swaps) {
            Swap(swap.col1, swap.row1, swap.col2, swap.row2);
            driver().RunSeconds(5);
            RunUntilStill(3);
        }
    }
};

}  // namespace

// The dump is added to the message so that a wrong result shows the board it ended on.
TEST_P(TargetPlayTest, TheTargetIsWonExactlyWhenItsCountersAreDone) {
    const TargetCase& c = GetParam();
    WriteLevel(1, LevelText(c));
    ASSERT_TRUE(OpenLevel(1));
    Play(c.swaps);
    EXPECT_EQ(Level()._isWin, c.won) << Dump();
    if (c.won) {
        EXPECT_TRUE(Level().levelData->IsTotalTargetReached());
        // Checks only that play has ended, since the game may have moved on through later states
        // during the wait.
        EXPECT_NE(Level().gameStatus(), GameState::Playing);
    } else {
        EXPECT_EQ(Level().gameStatus(), GameState::Playing);
    }
}

// With a limit of 3, red and yellow leave one move, so the waiting target stays open; with a limit
// of 2 the same swaps use up the moves and win. In SpreadEverywhere red's run covers the two bare
// cells and the jelly cell beside them, which completes the jelly, while yellow at the top leaves
// them bare. Two fields need red twice, once for each. The lambda turns the case name into the
// test name, so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Actions, TargetPlayTest,
    ::testing::Values(
        TargetCase{"DestroyPieces",
                   "CollectItems",
                   R"([{"type": "CollectItems", "count": 3, "sprites": ["item_red"]}])",
                   PlainBlocks,
                   {Red},
                   true},
        TargetCase{"DestroyBlocks", "SugarSquare", R"([{"type": "SugarSquare"}])", SugarBlocks, {Red}, true},
        TargetCase{"BroughtDown",
                   "Ingredients",
                   R"([{"type": "Ingredients", "count": 1}])",
                   PlainBlocks,
                   {Red},
                   true,
                   20,
                   1,
                   IngredientPieces},
        TargetCase{"StandingOnTheBottom",
                   "Ingredients",
                   R"([{"type": "Ingredients", "count": 1}])",
                   PlainBlocks,
                   {RedFromBelow},
                   true,
                   20,
                   1,
                   IngredientAtBottomPieces},
        TargetCase{"SpreadEverywhere", "JellyBlock", R"([{"type": "JellyBlock"}])", JellyBlocks, {Red}, true},
        TargetCase{"SpreadNotYet", "JellyBlock", R"([{"type": "JellyBlock"}])", JellyBlocks, {Yellow}, false},
        TargetCase{
            "ClearHidden", "CollectItems", R"([{"type": "HiddenJelly"}])", HiddenJellyBlocks, {Red}, true},
        TargetCase{"StarTarget", "Stars", R"([{"type": "Stars", "count": 1}])", PlainBlocks, {Red}, true},
        TargetCase{"ScoreTarget",
                   "Stars",
                   R"([{"type": "Stars", "count": 1, "showTheScoreForStar": true}])",
                   PlainBlocks,
                   {Red},
                   true},
        TargetCase{"TwoCountersOneDone", "CollectItems", RedAndYellow, PlainBlocks, {Yellow}, false},
        TargetCase{"TwoCountersBothDone", "CollectItems", RedAndYellow, PlainBlocks, {Yellow, Red}, true},
        TargetCase{"WaitsForTheMovesToRunOut",
                   "CollectItems",
                   RedUntilMovesOut,
                   PlainBlocks,
                   {Yellow, Red},
                   false,
                   3},
        TargetCase{
            "WinsWhenTheMovesRanOut", "CollectItems", RedUntilMovesOut, PlainBlocks, {Yellow, Red}, true, 2},
        TargetCase{"FirstOfTwoSubLevels",
                   "SugarSquare",
                   R"([{"type": "SugarSquare"}])",
                   SugarBlocks,
                   {Red},
                   false,
                   20,
                   2},
        TargetCase{"BothSubLevels",
                   "SugarSquare",
                   R"([{"type": "SugarSquare"}])",
                   SugarBlocks,
                   {Red, Red},
                   true,
                   20,
                   2}),
    [](const auto& info) { return std::string(info.param.name); });

// Ten are wanted and one run gives three, so the level stays unwon while the flights are watched.
// This is a TEST_F, where GetParam has no value to give, so it builds its own case; the empty name
// and the expected result are not used.
TEST_F(TargetPlayTest, ACounterFallsOnlyWhenItsFlightsLand) {
    const TargetCase level{"",
                           "CollectItems",
                           R"([{"type": "CollectItems", "count": 10, "sprites": ["item_red"]}])",
                           PlainBlocks,
                           {},
                           false};
    WriteLevel(1, LevelText(level));
    ASSERT_TRUE(OpenLevel(1));
    const auto& counter = Level().levelData->TargetCounters.front();
    // Drag is used instead of Swap because the test has to look at the board while the turn is
    // still running.
    Drag(Red);
    ASSERT_TRUE(driver().RunUntil([&] { return !Level().animateItems.empty(); }, 120));
    const float destroyedAt = Platform::Time::time();
    EXPECT_EQ(Level().animateItems.size(), 3u);
    EXPECT_EQ(counter->count, 10) << "the flights are still on their way";
    // Waits for the first landing, which may come no sooner than 0.6 seconds after the pieces were
    // destroyed; the last must be in by 1.3 seconds, leaving 10 - 3 = 7.
    ASSERT_TRUE(driver().RunUntil([&] { return counter->count < 10; }, 120));
    EXPECT_GE(Platform::Time::time() - destroyedAt, 0.6f);
    ASSERT_TRUE(driver().RunUntil([&] { return Level().animateItems.empty(); }, 120));
    EXPECT_LE(Platform::Time::time() - destroyedAt, 1.3f);
    EXPECT_EQ(counter->count, 7);
}

// Each field has three sugar cells, so the counter opens at 6. Red clears the first field's three
// and play moves to sub-level 2, where the 3 left are that field's own and the sub-level is not
// yet reached.
TEST_F(TargetPlayTest, TheSecondSubLevelCountsItsOwnField) {
    const TargetCase level{"", "SugarSquare", R"([{"type": "SugarSquare"}])", SugarBlocks, {}, false, 20, 2};
    WriteLevel(1, LevelText(level));
    ASSERT_TRUE(OpenLevel(1));
    const auto& counter = Level().levelData->TargetCounters.front();
    EXPECT_EQ(counter->GetCount(false), 6) << "sugar of both fields";
    Play({Red});
    EXPECT_EQ(Level().CurrentSubLevel(), 2);
    EXPECT_EQ(counter->GetCount(false), 3);
    EXPECT_FALSE(Level().levelData->IsTargetReachedSublevel());
}

// One red run takes the state from score 0 to 30, stars 0 to 1, limit 20 to 19 and targets 10,1 to
// 7,0. Targets are listed in level order, and the newlines around the text make the search match a
// whole line.
TEST_F(TargetPlayTest, TheDumpEndsWithTheLevelState) {
    const TargetCase level{"",
                           "CollectItems",
                           R"([{"type": "CollectItems", "count": 10, "sprites": ["item_red"]},
                               {"type": "Stars", "count": 1}])",
                           PlainBlocks,
                           {},
                           false};
    WriteLevel(1, LevelText(level));
    ASSERT_TRUE(OpenLevel(1));
    EXPECT_NE(Dump().find("\nstate: score 0 stars 0 limit 20 targets 10,1\n"), std::string::npos) << Dump();
    Play({Red});
    EXPECT_NE(Dump().find("\nstate: score 30 stars 1 limit 19 targets 7,0\n"), std::string::npos) << Dump();
}

}  // namespace Brisvale::Tests
