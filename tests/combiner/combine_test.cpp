// The counting rule of a combine as pieces are added, and the correction of a group's counts.
#include "combiner/combine.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "combiner/mini_board.h"

namespace Brisvale::Tests {
namespace {

using Scripts::System::Combiner::Combine;

// Every cell has the same colour, so the counts in these tests depend on positions alone.
const std::vector<std::string> Board{
    "0 0 0 0",
    "0 0 0 0",
    "0 0 0 0",
    "0 0 0 0",
};

struct CountCase {
    std::string name;
    // The order matters: the same cells added in another order may give other counts.
    std::vector<std::pair<int, int>> cells;  // (col, row) in the order added
    int hCount, vCount;
};

class CountingRuleTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountingRuleTest, CountsAsPiecesAreAdded) {
    MiniBoard board(Board);
    Combine combine;
    for (auto [col, row] : GetParam().cells) combine.AddingItem(board.Piece(col, row));
    EXPECT_EQ(combine.hCount, GetParam().hCount);
    EXPECT_EQ(combine.vCount, GetParam().vCount);
    EXPECT_EQ(combine.items.size(), GetParam().cells.size());
    // Called without an argument, AddingItem returns the piece added last and adds nothing.
    EXPECT_EQ(combine.AddingItem(),
              board.Piece(GetParam().cells.back().first, GetParam().cells.back().second));
}

// These counts follow the path of adding, not the extent of the shape. The turn downwards keeps
// the 3 of its row and reaches 2 vertically, while the last case ends at 1 and 1 although its
// cells span two columns and three rows.
INSTANTIATE_TEST_SUITE_P(
    Steps, CountingRuleTest,
    ::testing::Values(
        CountCase{"LeftToRight", {{0, 1}, {1, 1}, {2, 1}, {3, 1}}, 4, 1},
        CountCase{"TopToBottom", {{2, 0}, {2, 1}, {2, 2}}, 1, 3},
        CountCase{"AStepIntoAnotherRowRestartsTheHorizontalCount", {{0, 0}, {1, 0}, {2, 1}}, 1, 1},
        CountCase{"ATurnDownwardsAddsToTheVerticalCount", {{0, 0}, {1, 0}, {2, 0}, {2, 1}}, 3, 2},
        CountCase{"AStepIntoAnotherColumnRestartsTheVerticalCount", {{0, 0}, {0, 1}, {1, 1}, {1, 2}}, 1, 1}),
    [](const auto& info) { return info.param.name; });

TEST(ConvertToCombine, CountsDistinctColumnsAndRows) {
    MiniBoard board(Board);
    Combine line;
    // The pieces come in the order of columns 0, 2, 1, so the count of 3 cannot rely on neighbours
    // following each other.
    line.ConvertToCombine({board.Piece(0, 3), board.Piece(2, 3), board.Piece(1, 3)});
    EXPECT_EQ(line.hCount, 3);
    EXPECT_EQ(line.vCount, 1);
}

TEST(ConvertToCombine, ASquareShapeCountsItsWidestRowAndTallestColumn) {
    MiniBoard board(Board);
    Combine block;
    block.ConvertToCombine({board.Piece(1, 1), board.Piece(1, 2), board.Piece(2, 1), board.Piece(2, 2)});
    EXPECT_EQ(block.hCount, 2);
    EXPECT_EQ(block.vCount, 2);
    Combine ell;
    // The corner (0, 2) counts both for the column and for the row, so five pieces give 3 and 3.
    ell.ConvertToCombine(
        {board.Piece(0, 0), board.Piece(0, 1), board.Piece(0, 2), board.Piece(1, 2), board.Piece(2, 2)});
    EXPECT_EQ(ell.hCount, 3);
    EXPECT_EQ(ell.vCount, 3);
}

TEST(ConvertToCombine, AnEmptyListLeavesTheCombineAlone) {
    MiniBoard board(Board);
    Combine combine;
    combine.AddingItem(board.Piece(0, 0));
    // The piece added before, and its count, must remain.
    combine.ConvertToCombine({});
    EXPECT_EQ(combine.items.size(), 1u);
    EXPECT_EQ(combine.hCount, 1);
}

TEST(Combine, ClearMakesItNewAgain) {
    MiniBoard board(Board);
    Combine combine;
    combine.ConvertToCombine({board.Piece(0, 0), board.Piece(1, 0), board.Piece(2, 0)});
    // Clear must also forget the last piece added; otherwise the next one would be counted as a
    // step from (2, 0) and not as a first piece.
    combine.Clear();
    EXPECT_TRUE(combine.items.empty());
    EXPECT_EQ(combine.AddingItem(), nullptr);
    combine.AddingItem(board.Piece(3, 3));
    EXPECT_EQ(combine.hCount, 1);
    EXPECT_EQ(combine.vCount, 1);
}

}  // namespace
}  // namespace Brisvale::Tests
