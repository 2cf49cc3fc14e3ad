// Pieces rest out of the Update pass while no cell ahead of theirs can take a piece, and wake when one
// of those cells, or the cell they are bound for, changes.
#include <gtest/gtest.h>

#include "blocks/square.h"
#include "items/item.h"
#include "support/board_fixture.h"

namespace Brisvale::Tests {
namespace {

using Scripts::Items::Item;

// A 5 x 5 board falling down, with no ready match.
constexpr const char* kField = R"("maxRows": 5, "maxCols": 5,
    "blocks": ["o o o o o", "o o o o o", "o o o o o", "o o o o o", "o o o o o"],
    "items": ["0 1 2 3 4", "2 3 4 0 1", "4 0 1 2 3", "1 2 3 4 0", "3 4 0 1 2"])";

class ItemRestTest : public BoardFixture {
protected:
    void SetUp() override {
        WriteLevel(1, LevelJson(kField));
        ASSERT_TRUE(OpenLevel(1));
    }
};

TEST_F(ItemRestTest, OnAStillBoardEveryPieceRests) {
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            ASSERT_NE(Piece(c, r), nullptr);
            EXPECT_TRUE(Piece(c, r)->Resting()) << c << "," << r;
        }
}

// The piece above an emptied cell may fall into it and the two beside that one may slide into it
// diagonally; nothing else can.
TEST_F(ItemRestTest, ACellThatLosesItsPieceWakesThePiecesThatCouldMoveIntoIt) {
    Item* held = Piece(2, 2);
    Cell(2, 2)->SetItem(nullptr);
    EXPECT_FALSE(Piece(2, 1)->Resting());
    EXPECT_FALSE(Piece(1, 1)->Resting());
    EXPECT_FALSE(Piece(3, 1)->Resting());
    EXPECT_TRUE(Piece(2, 3)->Resting());
    EXPECT_TRUE(Piece(0, 0)->Resting());
    EXPECT_TRUE(held->Resting()) << "its own cell is not ahead of it";

    // Given back before they look, they find the way closed again and go back to rest.
    Cell(2, 2)->SetItem(held);
    driver().RunFrame();
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) EXPECT_TRUE(Piece(c, r)->Resting()) << c << "," << r;
}

TEST_F(ItemRestTest, ADestroyedPieceIsReplacedAndTheBoardRestsAgain) {
    Piece(2, 2)->DestroyItem(true, true, nullptr, false);
    driver().RunFrame();
    ASSERT_TRUE(RunUntilStill());
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) EXPECT_TRUE(Piece(c, r)->Resting()) << c << "," << r;
}

TEST_F(ItemRestTest, APieceBoundToAnotherCellWakes) {
    Item* piece = Piece(0, 0);
    piece->square = Cell(1, 0);
    EXPECT_FALSE(piece->Resting());
    piece->square = Cell(0, 0);
}

}  // namespace
}  // namespace Brisvale::Tests
