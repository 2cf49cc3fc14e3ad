// Pieces on a level's board: destruction and its refill, kind changes that keep the colour, a piece
// in a wire cage, the colours a new piece may not take, and the five-second pickups of a timed level.
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "blocks/square.h"
#include "blocks/square_types.h"
#include "core/level_manager.h"
#include "items/color_generator.h"
#include "items/item.h"
#include "level/field_board.h"
#include "level/level_data.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "support/board_fixture.h"

namespace Brisvale::Tests {
namespace {

using Scripts::Core::LevelManager;
using Scripts::Items::Item;
using Scripts::Items::ItemsTypes;

// A 5 x 5 board dealt by the level, with no ready match; (1,4) and (0,4) hold a 3 left of (2,4).
constexpr const char* kBoard = R"({
  "version": 1, "limitType": "MOVES", "limit": 20, "colorLimit": 5, "stars": [100, 200, 300],
  "target": "Stars", "targets": [{"type": "Stars", "count": 1}], "subTargets": [{"count": 1}],
  "fields": [{"maxRows": 5, "maxCols": 5, "legend": {"W": ["EmptySquare", "WireBlock"]},
    "blocks": ["o o o o o", "o o o o o", "o o o o o", "o o o o o", "o o o W o"],
    "items": ["0 1 2 3 4", "2 3 4 0 1", "4 0 1 2 3", "1 2 3 4 0", "3 3 0 3 2"]}]})";

class ItemBoardTest : public BoardFixture {
protected:
    // A failed assertion here ends the test before its body runs, so the tests can rely on the
    // board being open.
    void SetUp() override {
        WriteLevel(1, kBoard);
        ASSERT_TRUE(OpenLevel(1));
    }
};

TEST_F(ItemBoardTest, ADestroyedPieceScoresLeavesItsCellAndTheCellIsFilledAgain) {
    Item* piece = Piece(0, 0);
    const int score = LevelManager::Score;
    piece->DestroyItem(true, true, nullptr, false);
    ASSERT_TRUE(RunUntilStill());
    // The equality is exact, so any further points scored while the cell is refilled would fail it
    // too.
    EXPECT_EQ(LevelManager::Score, score + piece->scoreForItem);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) EXPECT_NE(Piece(c, r), nullptr) << c << "," << r;
}

TEST_F(ItemBoardTest, SetTypeMakesANewPieceOfTheKindInTheSameColour) {
    Item* old = Piece(1, 2);
    // Read before the change, because the old piece is back in the pool afterwards and its state
    // no longer counts.
    const int colour = old->color();
    old->SetType(ItemsTypes::VERTICAL_STRIPED, false);
    Item* created = Piece(1, 2);
    ASSERT_NE(created, nullptr);
    EXPECT_NE(created, old);
    EXPECT_EQ(created->currentType, ItemsTypes::VERTICAL_STRIPED);
    EXPECT_EQ(created->color(), colour);
    EXPECT_EQ(created->square.get(), Cell(1, 2));
    EXPECT_EQ(old->NextType(), ItemsTypes::NONE);
    EXPECT_FALSE(old->gameObject()->activeSelf()) << "the replaced piece went back to the pool";
    // Letting the board settle shows that the new piece stays: it keeps its colour, so it
    // completes no match and is not replaced.
    ASSERT_TRUE(RunUntilStill());
    EXPECT_EQ(Piece(1, 2), created);
}

TEST_F(ItemBoardTest, ADebugKindSetOnAPieceConvertsItOnTheNextFrame) {
    Item* old = Piece(4, 0);
    const int colour = old->color();
    old->SetDebugType(ItemsTypes::PACKAGE);
    // Unlike SetType, whose new piece is looked up at once in the test above, the debug kind is
    // picked up by the next frame, so one has to run before the cell is read again.
    driver().RunFrame();
    Item* created = Piece(4, 0);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->currentType, ItemsTypes::PACKAGE);
    EXPECT_EQ(created->color(), colour);
    EXPECT_EQ(created->debugType, ItemsTypes::PACKAGE);
}

TEST_F(ItemBoardTest, APieceInAWireCageIsKeptAndTheCageTakesTheHit) {
    // The W in the last row of the blocks is column 3, row 4. Checking the cage first makes sure
    // that its absence at the end is the work of the hit.
    ASSERT_TRUE(Cell(3, 4)->IsTypeExist(Scripts::Blocks::SquareTypes::WireBlock));
    Item* caged = Piece(3, 4);
    caged->DestroyItem(true, true, nullptr, false);
    // Checked before any frame runs: the call itself must leave the piece alone, not merely delay
    // its destruction. One hit then removes the cage, and the same piece is still in the cell.
    EXPECT_FALSE(caged->destroying);
    ASSERT_TRUE(RunUntilStill());
    EXPECT_EQ(Piece(3, 4), caged);
    EXPECT_FALSE(Cell(3, 4)->IsTypeExist(Scripts::Blocks::SquareTypes::WireBlock));
}

TEST_F(ItemBoardTest, ANewPieceNeverTakesAColourThatWouldCompleteALineAroundItsCell) {
    // (0,4) and (1,4) are 3s: a 3 on (2,4) would line up three.
    std::set<int> drawn;
    // The maximum of 6 is cut to the level's five colours, 0 to 4, and the ban on 3 leaves four.
    // With 200 draws each of them is practically certain to appear.
    for (int i = 0; i < 200; ++i)
        drawn.insert(Scripts::Items::ColorGenerator::GenColor(Cell(2, 4), 6, -1, false));
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 4}));
}

// A 9 x 9 board of one minute, dealt at random.
constexpr const char* kTimedBoard = R"({
  "version": 1, "limitType": "TIME", "limit": 60, "colorLimit": 5, "stars": [100, 200, 300],
  "target": "Stars", "targets": [{"type": "Stars", "count": 1}], "subTargets": [{"count": 1}],
  "fields": [{"maxRows": 9, "maxCols": 9, "blocks": ["o o o o o o o o o", "o o o o o o o o o",
    "o o o o o o o o o", "o o o o o o o o o", "o o o o o o o o o", "o o o o o o o o o",
    "o o o o o o o o o", "o o o o o o o o o", "o o o o o o o o o"]}]})";

class ItemPlusFiveTest : public BoardFixture {};

TEST_F(ItemPlusFiveTest, ATimedBoardCarriesAtMostTheAllowedPickupsAndEachGivesFiveSeconds) {
    WriteLevel(1, kTimedBoard);
    ASSERT_TRUE(OpenLevel(1));
    std::vector<Item*> carriers;
    // The pickups are dealt at random, so the whole board is searched. The null check comes first
    // because plusTimeObj can only be read from a piece that is there.
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            if (Item* piece = Piece(c, r); piece && piece->plusTimeObj) carriers.push_back(piece);
    ASSERT_FALSE(carriers.empty()) << "one dealt piece in five may carry one";
    // The cap is read from a carrier itself, which is why the list has to be known not to be
    // empty.
    EXPECT_LE(static_cast<int>(carriers.size()), carriers.front()->SpawnAmount.SpawnAmount);

    // Keeps its own reference to the pickup, since the piece drops plusTimeObj as soon as it is
    // destroyed and the object could not be followed any more.
    Platform::Ref<Platform::GameObject> pickup = carriers.front()->plusTimeObj;
    const int limit = Scripts::Level::LevelData::THIS->limit;
    carriers.front()->DestroyItem(true, true, nullptr, false);
    // No frame runs between reading the limit and this check, so a running clock cannot disturb
    // the sum: 60 would become exactly 65.
    EXPECT_EQ(Scripts::Level::LevelData::THIS->limit, limit + 5);
    EXPECT_FALSE(carriers.front()->plusTimeObj);
    // Half a second more than the pickup's one second, so the check does not hang on the exact
    // frame of its removal.
    driver().RunSeconds(1.5f);
    EXPECT_FALSE(pickup) << "the collected pickup is removed after a second";
}

}  // namespace
}  // namespace Brisvale::Tests
