// The headless game: inline levels, the move search's move as a value, real pointer swaps, and the
// resources folder it gives back when it is done.
#include "headless/headless_game.h"

#include <string>

#include <gtest/gtest.h>

#include "core/level_manager.h"
#include "level/field_board.h"
#include "platform/resources.h"

namespace Brisvale::Headless {

namespace {

using Scripts::Core::GameState;
using Scripts::Core::LevelManager;

// 5 x 5, colour (c + 2r) mod 5 except row 2, where the 0 at column 3 moved left completes 0 0 0: the
// only move on the board.
constexpr const char* OneMoveLevel = R"({"version": 1, "limitType": "MOVES", "limit": 20, "colorLimit": 5,
  "stars": [100000, 200000, 300000], "target": "Stars", "targets": [{"type": "Stars", "count": 1}],
  "subTargets": [{"count": 1}], "fields": [{"maxRows": 5, "maxCols": 5,
  "blocks": ["o o o o o", "o o o o o", "o o o o o", "o o o o o", "o o o o o"],
  "items": ["0 1 2 3 4", "2 3 4 0 1", "0 0 1 0 3", "1 2 3 4 0", "3 4 0 1 2"]}]})";

TEST(HeadlessGame, OpensAnInlineLevelAndProposesItsOnlyMove) {
    HeadlessGame game;
    EXPECT_EQ(game.State(), GameState::Map);
    // On the map the search gives an empty result, so callers must test it before using the move.
    EXPECT_FALSE(game.SearchMove()) << "no level is open";
    ASSERT_TRUE(game.OpenLevelJson(OneMoveLevel, 3));
    EXPECT_EQ(game.State(), GameState::Playing);
    EXPECT_TRUE(game.IsStill());
    const std::optional<Move> move = game.SearchMove();
    ASSERT_TRUE(move);
    // A move lists column and row of the piece, then of its target. The 0 at (3,2) goes left to
    // (2,2), and row 2 becomes 0 0 0 1 3.
    EXPECT_EQ(*move, (Move{3, 2, 2, 2}));
    EXPECT_NE(game.Dump().find("hint: 3,2-2,2\n"), std::string::npos) << game.Dump();
}

TEST(HeadlessGame, TheProposedMoveIsPlayedByPointerAndEndsStill) {
    HeadlessGame game;
    ASSERT_TRUE(game.OpenLevelJson(OneMoveLevel, 3));
    const std::string before = game.Dump();
    // Swap returns only after the turn has played out, which is why the board is expected to be
    // still without further waiting.
    ASSERT_TRUE(game.Swap(*game.SearchMove()));
    EXPECT_EQ(LevelManager::THIS->moveID, 1);
    EXPECT_TRUE(game.IsStill());
    EXPECT_NE(game.Dump(), before);
}

TEST(HeadlessGame, PressDragAndReleaseByHandPlayTheSameTurnAsSwap) {
    std::string bySwap;
    {
        // The first game is closed before the second opens, because LevelManager::THIS and the
        // resources root are shared by the whole process.
        HeadlessGame game;
        ASSERT_TRUE(game.OpenLevelJson(OneMoveLevel, 5));
        ASSERT_TRUE(game.Swap(3, 2, 2, 2));
        bySwap = game.Dump();
    }
    HeadlessGame game;
    ASSERT_TRUE(game.OpenLevelJson(OneMoveLevel, 5));
    ASSERT_TRUE(game.Press(3, 2));
    ASSERT_TRUE(game.DragTo(2, 2));
    // The drag alone starts the swap, before the pointer is released.
    EXPECT_FALSE(game.SearchMove()) << "the board is moving";
    ASSERT_TRUE(game.Release(2, 2));
    // Unlike Swap, the single pointer steps don't wait for the turn to end, so the dumps can be
    // compared only after this.
    ASSERT_TRUE(game.RunUntilStill());
    EXPECT_EQ(game.Dump(), bySwap);
}

TEST(HeadlessGame, RefusesCellsOutsideTheField) {
    HeadlessGame game;
    ASSERT_TRUE(game.OpenLevelJson(OneMoveLevel, 3));
    // Columns and rows run from 0 to 4. A valid first cell doesn't help when the second lies
    // outside.
    EXPECT_FALSE(game.Swap(4, 4, 5, 4));
    EXPECT_FALSE(game.Press(-1, 0));
    EXPECT_FALSE(game.DragTo(0, 5));
    EXPECT_FALSE(game.Release(9, 9));
    EXPECT_EQ(LevelManager::THIS->moveID, 0);
}

TEST(HeadlessGame, DragsOffTheEdgeByTheGridsSpacingAndWatchesEveryFrame) {
    HeadlessGame game;
    ASSERT_TRUE(game.OpenLevelJson(OneMoveLevel, 3));
    // GridPoint also answers for cells outside the field, which Press and DragTo refuse.
    ASSERT_TRUE(game.GridPoint(4, 2) && game.GridPoint(5, 2));
    EXPECT_NEAR(game.GridPoint(5, 2)->x - game.GridPoint(4, 2)->x, game.Field()->squareWidth, 1e-4f);
    // Row -1 lies above row 0 and y grows upward, so the difference is positive.
    EXPECT_NEAR(game.GridPoint(0, -1)->y - game.GridPoint(0, 0)->y, game.Field()->squareHeight, 1e-4f);
    int frames = 0;
    game.WatchFrames([&frames] { ++frames; });
    ASSERT_TRUE(game.Press(4, 2));
    game.DragToPoint(*game.GridPoint(5, 2));
    game.ReleaseAtPoint(*game.GridPoint(5, 2));
    // One frame for the press, one for the release and DragSteps for the drag between them.
    EXPECT_EQ(frames, 2 + HeadlessGame::DragSteps);
    ASSERT_TRUE(game.RunUntilStill());
    EXPECT_EQ(LevelManager::THIS->moveID, 0) << "a drag off the edge swaps nothing";
    // The watcher refers to the local frames, which is destroyed before game, so it has to be
    // removed before the test ends.
    game.WatchFrames(nullptr);
    const int watched = frames;
    game.RunFrames(3);
    EXPECT_EQ(frames, watched);
}

TEST(HeadlessGame, GivesTheResourcesRootBackAndRemovesItsOwnFolder) {
    const std::filesystem::path root = Platform::Resources::Root();
    std::filesystem::path own;
    {
        // The inner scope ends the game's life, and its destructor is what restores the root and
        // deletes the folder.
        HeadlessGame game;
        game.WriteLevel(4, OneMoveLevel);
        own = game.OwnResources();
        EXPECT_EQ(Platform::Resources::Root(), own);
        EXPECT_TRUE(std::filesystem::exists(own / "Levels" / "Level_4.json"));
        EXPECT_TRUE(std::filesystem::exists(own / "Scriptable"));
    }
    EXPECT_EQ(Platform::Resources::Root(), root);
    EXPECT_FALSE(std::filesystem::exists(own));
}

}  // namespace

}  // namespace Brisvale::Headless
