// Matches made by real swaps in a running game: which special each shape leaves and on which piece.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/level_manager.h"
#include "support/board_fixture.h"

namespace Brisvale::Tests {
namespace {

using Scripts::Core::LevelManager;

// Level writes the same 7 as maxRows and maxCols in its JSON, so a new size has to be set there as
// well, and the cells named by the cases have to move with it.
constexpr int Side = 7;

// The swap moves the piece at the from cell onto the to cell, and that moved piece is the one
// expected to turn into the special. Columns count from the left and rows from the top, both
// starting at 0.
struct SwapCase {
    std::string name;
    // Written over a field without moves (colours (c + 2r) mod 5) from the top: `.` keeps the filler,
    // a digit places that colour, `N` is no cell.
    std::vector<std::string> overlay;
    // Copied to enableMarmalade. The same overlay runs with both values: switched on, the swap
    // leaves R5 and spends a move; switched off, it is taken back.
    bool marmalade;
    int fromCol, fromRow, toCol, toRow;
    int moves;            // moves the swap spends: 0 when it is taken back
    std::string special;  // the dump token the special leaves ("" for none)
    // The cell after falling, read only when a special is expected. In TShapeIsPackage the piece
    // moves from 2,3 to 2,4 and completes a row over columns 1 to 3 and a column over rows 4 to 6;
    // once rows 5 and 6 are cleared, the package drops to 2,6.
    int specialCol, specialRow;
};

// Rows are quoted as they are, without escaping, so they must hold no quotes or backslashes.
std::string Join(const std::vector<std::string>& rows) {
    std::string text;
    for (std::size_t r = 0; r < rows.size(); ++r) text += std::string(r ? ", " : "") + '"' + rows[r] + '"';
    return text;
}

std::string Level(const SwapCase& shape) {
    std::vector<std::string> blocks, items;
    for (int r = 0; r < Side; ++r) {
        // Rows the overlay leaves out count as empty, and the resize pads short rows with dots, so
        // a case needs to write only as far as its last placed token.
        std::string overlay = r < int(shape.overlay.size()) ? shape.overlay[r] : "";
        overlay.resize(Side, '.');
        std::string blockRow, itemRow;
        for (int c = 0; c < Side; ++c) {
            const char token = overlay[c];
            if (c) {
                blockRow += ' ';
                itemRow += ' ';
            }
            // The dot changes its meaning here: in the overlay it keeps the filler, in the blocks
            // text it stands for no cell. An N therefore has to go into both grids, as a dot here
            // and as an underscore among the items.
            blockRow += token == 'N' ? '.' : 'o';
            // The filler steps by 1 along a row and by 2 down a column, so neighbours never share
            // a colour. In row 6 the overlay 55.5 becomes 5 5 4 5 1 2 3: column 2 gets (2 + 12)
            // mod 5 = 4.
            itemRow += token == 'N' ? '_' : token == '.' ? char('0' + (c + 2 * r) % 5) : token;
        }
        blocks.push_back(blockRow);
        items.push_back(itemRow);
    }
    return R"({"version": 1, "limitType": "MOVES", "limit": 20, "colorLimit": 6, "stars": [100, 200, 300],
  "enableMarmalade": )" +
           std::string(shape.marmalade ? "true" : "false") + R"(,
  "target": "Stars", "targets": [{"type": "Stars", "count": 1}], "subTargets": [{"count": 1}],
  "fields": [{"maxRows": 7, "maxCols": 7, "blocks": [)" +
           Join(blocks) + R"(], "items": [)" + Join(items) + "]}]}";
}

// The dump's token at a cell, and every token of a special kind on the board.
struct DumpView {
    std::vector<std::vector<std::string>> rows;

    explicit DumpView(const std::string& dump) {
        std::istringstream lines(dump);
        // The board ends at the line that begins with "moves:"; reading on would turn the lines
        // after it into rows.
        for (std::string line; std::getline(lines, line) && line.rfind("moves:", 0) != 0;) {
            std::istringstream tokens(line);
            auto& row = rows.emplace_back();
            for (std::string token; tokens >> token;) row.push_back(token);
        }
    }
    // The checked at() throws for a cell outside the dump, so a wrong coordinate fails the test
    // instead of reading stray memory.
    std::string At(int col, int row) const { return rows.at(std::size_t(row)).at(std::size_t(col)); }
    // A special is written as a letter and its colour, two characters, while a plain piece takes
    // one. The multicolour piece has no colour digit, so M needs its own test.
    int Specials() const {
        int count = 0;
        for (const auto& row : rows)
            for (const auto& token : row) count += token.size() > 1 || token == "M";
        return count;
    }
};

class MatchesInPlayTest : public BoardFixture, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(MatchesInPlayTest, TheSwapLeavesItsSpecialOnTheSwappedPiece) {
    const SwapCase& shape = GetParam();
    WriteLevel(1, Level(shape));
    ASSERT_TRUE(OpenLevel(1));
    // The count after the swap says something about the swap only if the board starts without
    // specials.
    ASSERT_EQ(DumpView(Dump()).Specials(), 0) << Dump();
    // Swap must succeed even in the cases where the move is taken back, so the result alone does
    // not show a match; moveID tells the two apart.
    ASSERT_TRUE(Swap(shape.fromCol, shape.fromRow, shape.toCol, shape.toRow)) << Dump();
    EXPECT_EQ(LevelManager::THIS->moveID, shape.moves);
    const DumpView after(Dump());
    if (shape.special.empty()) {
        EXPECT_EQ(after.Specials(), 0) << Dump();
    } else {
        EXPECT_EQ(after.At(shape.specialCol, shape.specialRow), shape.special) << Dump();
        // Exactly one: a crossing row and column must not leave a special each, and pieces falling
        // in afterwards must not have made another.
        EXPECT_EQ(after.Specials(), 1) << Dump();
    }
}

// The shapes are of colour 5, which the filler never holds; the special keeps the colour. Where pieces below
// the special's cell were part of the match, the special falls onto the lowest of them.
INSTANTIATE_TEST_SUITE_P(
    Shapes, MatchesInPlayTest,
    ::testing::Values(
        SwapCase{"RowOfThreeIsPlain", {"", "", "", "", "", "..5", "55"}, false, 2, 5, 2, 6, 1, "", 0, 0},
        SwapCase{"ColumnOfThreeIsPlain", {"", "", "", "", "5", ".5", "5"}, false, 1, 5, 0, 5, 1, "", 0, 0},
        SwapCase{"RowOfFourIsHorizontalStriped",
                 {"", "", "", "", "", "..5", "55.5"},
                 false,
                 2,
                 5,
                 2,
                 6,
                 1,
                 "H5",
                 2,
                 6},
        SwapCase{"ColumnOfFourIsVerticalStriped",
                 {"", "", "", "5", "5", ".5", "5"},
                 false,
                 1,
                 5,
                 0,
                 5,
                 1,
                 "V5",
                 0,
                 6},
        SwapCase{
            "RowOfFiveIsMulticolor", {"", "", "", "", "", "..5", "55.55"}, false, 2, 5, 2, 6, 1, "M", 2, 6},
        SwapCase{
            "LShapeIsPackage", {"", "", "", "", "..5", "..5", ".5.55"}, false, 1, 6, 2, 6, 1, "P5", 2, 6},
        SwapCase{
            "TShapeIsPackage", {"", "", "", "..5", ".5.5", "..5", "..5"}, false, 2, 3, 2, 4, 1, "P5", 2, 6},
        SwapCase{"RowAndColumnCrossingMergeIntoOnePackage",
                 {"", "", "", "", "..5", "55.5", "..5"},
                 false,
                 3,
                 5,
                 2,
                 5,
                 1,
                 "P5",
                 2,
                 6},
        SwapCase{
            "BlockOfFourIsMarmalade", {"", "", "", "", "", "55", "5.5"}, true, 2, 6, 1, 6, 1, "R5", 1, 6},
        SwapCase{"BlockOfFourIsNoMatchWithoutMarmalade",
                 {"", "", "", "", "", "55", "5.5"},
                 false,
                 2,
                 6,
                 1,
                 6,
                 0,
                 "",
                 0,
                 0},
        SwapCase{"RowOfFourAlongTheTopEdge", {"55.5", "..5"}, false, 2, 1, 2, 0, 1, "H5", 2, 0},
        SwapCase{"ColumnOfFourAlongTheRightEdge",
                 {"", "", "", "......5", "......5", ".....5", "......5"},
                 false,
                 5,
                 5,
                 6,
                 5,
                 1,
                 "V5",
                 6,
                 6},
        SwapCase{
            "RowBetweenNoneCells", {"", "", "", "", "", "...5", "N55.N"}, false, 3, 5, 3, 6, 1, "", 0, 0},
        SwapCase{
            "ANoneCellBreaksTheRow", {"", "", "", "", "", "5", ".5N55"}, false, 0, 5, 0, 6, 0, "", 0, 0}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace Brisvale::Tests
