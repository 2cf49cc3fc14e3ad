// Match detection: the board scan and the local search with their resolution into plain and special
// combines, on hand-built fields.
#include "combiner/combine_manager.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "blocks/square.h"
#include "combiner/combine.h"
#include "combiner/combine_map.h"
#include "combiner/find_separating.h"
#include "combiner/mini_board.h"
#include "items/item.h"
#include "items/items_types.h"
#include "level/field_board.h"
#include "platform/debug_log.h"

namespace Brisvale::Tests {
namespace {

using Scripts::Items::ItemsTypeName;
using Scripts::Items::ItemsTypes;
using Scripts::System::Combiner::Combine;
using Scripts::System::Combiner::CombineManager;
using Scripts::System::Combiner::CombineMap;
using Scripts::System::Combiner::FindSeparating;

// Cell coordinates in the cases below run from 0 to 5, so the edge cases at column 5 and row 5
// depend on this value.
constexpr int Side = 6;

// A 6 x 6 chequer of colours 3 and 4, which holds no two neighbours of one colour, with `overlay`
// written over it from (col, row): `.` keeps the chequer, any other token replaces the cell's.
std::vector<std::string> Chequer(std::vector<std::string> overlay, int col = 0, int row = 0) {
    std::vector<std::string> cells(Side, std::string(Side, ' '));
    // Neighbours differ by one in r + c, so they always get different colours: cell (0, 0) is 3,
    // (1, 0) and (0, 1) are 4. The background therefore adds no run of its own to the expected
    // results.
    for (int r = 0; r < Side; ++r)
        for (int c = 0; c < Side; ++c) cells[r][c] = (r + c) % 2 ? '4' : '3';
    // The indices are used as they stand, so the overlay must fit: col plus its width and row plus
    // its height may not exceed 6. "000" at column 3 just fits, covering columns 3 to 5.
    for (std::size_t r = 0; r < overlay.size(); ++r)
        for (std::size_t c = 0; c < overlay[r].size(); ++c)
            if (overlay[r][c] != '.') cells[row + r][col + c] = overlay[r][c];
    std::vector<std::string> rows;
    // The board is built from tokens separated by single spaces, so an untouched row 0 becomes "3
    // 4 3 4 3 4".
    for (const std::string& line : cells) {
        std::string text;
        for (char token : line) {
            if (!text.empty()) text += ' ';
            text += token;
        }
        rows.push_back(text);
    }
    return rows;
}

// Each combine as "KIND: c,r c,r ...", sorted.
std::vector<std::string> Describe(const CombineManager::Combines& combines) {
    std::vector<std::string> lines;
    for (const auto& combine : combines)
        lines.push_back(std::string(ItemsTypeName(combine->nextType)) + ": " +
                        MiniBoard::Cells(combine->items));
    // Sorting keeps the comparison independent of the order in which a scan returns its combines.
    // Cases that expect several lines must list them in sorted order too.
    std::sort(lines.begin(), lines.end());
    return lines;
}

struct ScanCase {
    // Also the suffix of the generated test's name, so it must be unique in the suite and hold
    // only letters, digits or underscores.
    std::string name;
    std::vector<std::string> overlay;  // '0' marks the shape, 'N' a NONE cell, 'M' a multicolour
    // The board cell where the overlay's top left character lands.
    int col, row;
    bool marmalade;
    // One line per combine in the form Describe gives; an empty list means the scan must find
    // nothing.
    std::vector<std::string> expected;
};

std::vector<std::string> WithNoneCells(std::vector<std::string> rows) {
    // This runs after Chequer because there `.` means "keep the chequer". A NONE cell has to
    // travel through it as `N` and only then become the `.` that the board reads as no cell.
    for (auto& row : rows) std::replace(row.begin(), row.end(), 'N', '.');
    return rows;
}

class BoardScanTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(BoardScanTest, FindsTheShapeAndTheSpecialItLeaves) {
    const ScanCase& shape = GetParam();
    MiniBoard board(WithNoneCells(Chequer(shape.overlay, shape.col, shape.row)),
                    {.marmalade = shape.marmalade});
    // The whole list is compared, so an extra combine, a missing piece or a wrong kind each fail
    // the case.
    EXPECT_EQ(Describe(board.Combines().GetCombines(board.field)), shape.expected);
}

// The crossing shapes show that a package may leave pieces out. The row of four crossing a column
// covers six cells, yet (4, 2) is missing from the result; the two joined columns cover seven, and
// (3, 1) and (3, 3) are missing. A straight row of six, by contrast, keeps all its pieces. The
// last case has marmalade switched on and still expects nothing, because the board scan starts
// from runs of three and a 2 x 2 block has none; the local search below does find that block.
INSTANTIATE_TEST_SUITE_P(
    Shapes, BoardScanTest,
    ::testing::Values(
        ScanCase{"RowOfThree", {"000"}, 1, 2, false, {"NONE: 1,2 2,2 3,2"}},
        ScanCase{"ColumnOfThree", {"0", "0", "0"}, 2, 1, false, {"NONE: 2,1 2,2 2,3"}},
        ScanCase{
            "RowOfFourIsHorizontalStriped", {"0000"}, 1, 3, false, {"HORIZONTAL_STRIPED: 1,3 2,3 3,3 4,3"}},
        ScanCase{"ColumnOfFourIsVerticalStriped",
                 {"0", "0", "0", "0"},
                 4,
                 0,
                 false,
                 {"VERTICAL_STRIPED: 4,0 4,1 4,2 4,3"}},
        ScanCase{"RowOfFiveIsMulticolor", {"00000"}, 0, 1, false, {"MULTICOLOR: 0,1 1,1 2,1 3,1 4,1"}},
        ScanCase{"ColumnOfFiveIsMulticolor",
                 {"0", "0", "0", "0", "0"},
                 3,
                 1,
                 false,
                 {"MULTICOLOR: 3,1 3,2 3,3 3,4 3,5"}},
        ScanCase{"RowOfSixKeepsEveryPiece", {"000000"}, 0, 4, false, {"MULTICOLOR: 0,4 1,4 2,4 3,4 4,4 5,4"}},
        ScanCase{"LShapeIsPackage", {"0..", "0..", "000"}, 1, 1, false, {"PACKAGE: 1,1 1,2 1,3 2,3 3,3"}},
        ScanCase{"TShapeIsPackage", {"000", ".0.", ".0."}, 1, 0, false, {"PACKAGE: 1,0 2,0 2,1 2,2 3,0"}},
        ScanCase{"PlusIsPackage", {".0.", "000", ".0."}, 2, 2, false, {"PACKAGE: 2,3 3,2 3,3 3,4 4,3"}},
        ScanCase{"RowOfFourCrossingAColumnIsOnePackage",
                 {"0...", "0000", "0..."},
                 1,
                 1,
                 false,
                 {"PACKAGE: 1,1 1,2 1,3 2,2 3,2"}},
        ScanCase{"TwoColumnsJoinedByARowAreOnePackage",
                 {"0.0", "000", "0.0"},
                 1,
                 1,
                 false,
                 {"PACKAGE: 1,1 1,2 1,3 2,2 3,2"}},
        ScanCase{"SeparateRunsStaySeparate",
                 {"000...", "......", "...000"},
                 0,
                 1,
                 false,
                 {"NONE: 0,1 1,1 2,1", "NONE: 3,3 4,3 5,3"}},
        ScanCase{"RunAlongTheBottomEdge", {"000"}, 3, 5, false, {"NONE: 3,5 4,5 5,5"}},
        ScanCase{"RunAlongTheRightEdge", {"0", "0", "0"}, 5, 0, false, {"NONE: 5,0 5,1 5,2"}},
        ScanCase{"RunBetweenNoneCells", {"N000N"}, 0, 2, false, {"NONE: 1,2 2,2 3,2"}},
        ScanCase{"NoneCellBreaksARun", {"00N00"}, 0, 2, false, {}},
        ScanCase{"MulticolorBreaksARun", {"00M00"}, 0, 2, false, {}},
        ScanCase{"BlockOfFourIsNoRun", {"00", "00"}, 2, 2, true, {}}),
    [](const auto& info) { return info.param.name; });

// Longer than the 6 x 6 working grid a run is laid on: no piece of it falls off the grid.
TEST(BoardScan, ARowOfSevenKeepsEveryPiece) {
    // The end cells have colour 1, so the run is exactly columns 1 to 7. The second row alternates
    // 2 and 1 and adds no run.
    MiniBoard board({"1 0 0 0 0 0 0 0 1", "2 1 2 1 2 1 2 1 2"});
    EXPECT_EQ(Describe(board.Combines().GetCombines(board.field)),
              std::vector<std::string>{"MULTICOLOR: 1,0 2,0 3,0 4,0 5,0 6,0 7,0"});
}

// The row of six is cut at columns 2 and 4, leaving pieces 0-1, 3 and 5, all too short. Once
// column 4 is no longer being destroyed, 3 to 5 form a run of three, while 0-1 stays cut off by
// the falling piece. The flags are thus read anew on each scan.
TEST(BoardScan, PiecesFallingOrBeingDestroyedBreakTheirRuns) {
    MiniBoard board(Chequer({"000000"}, 0, 2));
    board.Piece(2, 2)->falling = true;
    board.Piece(4, 2)->destroying = true;
    EXPECT_TRUE(board.Combines().GetCombines(board.field).empty());
    board.Piece(4, 2)->destroying = false;
    EXPECT_EQ(Describe(board.Combines().GetCombines(board.field)),
              std::vector<std::string>{"NONE: 3,2 4,2 5,2"});
}

// The border on the right of (1, 1) splits the row of four into two pairs, and neither reaches
// three. The first scan proves that the row matched before the border was set.
TEST(BoardScan, ABorderBetweenCellsBreaksARun) {
    MiniBoard board(Chequer({"0000"}, 0, 1));
    EXPECT_EQ(board.Combines().GetCombines(board.field).size(), 1u);
    board.Restrict(1, 1, Platform::Vector2::right());
    EXPECT_TRUE(board.Combines().GetCombines(board.field).empty());
}

// The L consists of a column of three and a row of three sharing the corner (0, 2). The second
// argument receives both runs as found, while the return value holds the one combine they resolve
// into, with a count of 3 in each direction.
TEST(BoardScan, GivesTheRawRunsBesideTheResolvedCombines) {
    MiniBoard board(Chequer({"0..", "0..", "000"}, 0, 0));
    CombineManager::Combines all;
    const auto resolved = board.Combines().GetCombines(board.field, all);
    ASSERT_EQ(resolved.size(), 1u);
    EXPECT_EQ(all.size(), 2u);
    EXPECT_EQ(resolved[0]->hCount, 3);
    EXPECT_EQ(resolved[0]->vCount, 3);
}

// Colour 3 at (0, 0) shortens the old run to two pieces, and the new run at the bottom right is
// what each later scan finds. Should a scan reuse a combine that a caller still holds, the kept
// one would list the new cells instead of the old.
TEST(BoardScan, ACombineKeptByACallerSurvivesLaterScans) {
    MiniBoard board(Chequer({"000"}, 0, 0));
    const auto kept = board.Combines().GetCombines(board.field);
    ASSERT_EQ(kept.size(), 1u);
    board.SetColor(0, 0, 3);
    board.SetColor(3, 5, 1);
    board.SetColor(4, 5, 1);
    board.SetColor(5, 5, 1);
    for (int scan = 0; scan < 3; ++scan) EXPECT_EQ(board.Combines().GetCombines(board.field).size(), 1u);
    EXPECT_EQ(MiniBoard::Cells(kept[0]->items), "0,0 1,0 2,0");
}

TEST(BoardScan, AFieldWithoutCellsIsReportedAndFindsNothing) {
    MiniBoard board(Chequer({}));
    // The field is left with 3 of its 36 cells, which the scan must notice before it indexes by
    // column and row. Both this and a null field give an error in the log and an empty result.
    board.field->squaresArray.resize(3);
    Platform::LogCapture log;
    EXPECT_TRUE(board.Combines().GetCombines(board.field).empty());
    EXPECT_TRUE(log.ContainsError("fewer cells"));
    EXPECT_TRUE(board.Combines().GetCombines(nullptr).empty());
    EXPECT_TRUE(log.ContainsError("a board scan was asked for without a field"));
}

// Both pieces of the swap are recorded, but (3, 3) is a chequer piece of colour 3 and not part of
// the match. The special therefore goes to the dragged piece at column 3, and the other three
// pieces of the row keep NONE.
TEST(CombinedItems, TheDraggedPieceOfTheMatchColourCarriesTheSpecial) {
    MiniBoard board(Chequer({"0000"}, 1, 2));
    board.level->lastDraggedItem = board.Piece(3, 2);
    board.level->lastSwitchedItem = board.Piece(3, 3);
    const auto pieces = board.Combines().GetCombinedItems(board.field, true);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(MiniBoard::Cells(pieces[0]), "1,2 2,2 3,2 4,2");
    for (int col = 1; col <= 4; ++col)
        EXPECT_EQ(board.Piece(col, 2)->NextType(),
                  col == 3 ? ItemsTypes::HORIZONTAL_STRIPED : ItemsTypes::NONE);
}

// A row of five would resolve to MULTICOLOR, so NONE on every piece shows that passing false only
// collects the pieces and leaves their next kind alone.
TEST(CombinedItems, WithoutSettingKindsNoPieceChanges) {
    MiniBoard board(Chequer({"00000"}, 0, 0));
    const auto pieces = board.Combines().GetCombinedItems(board.field, false);
    ASSERT_EQ(pieces.size(), 1u);
    for (int col = 0; col < 5; ++col) EXPECT_EQ(board.Piece(col, 0)->NextType(), ItemsTypes::NONE);
}

// The local search from one cell, resolved as a swap or a landing resolves it.
struct LocalCase {
    std::string name;
    std::vector<std::string> overlay;
    // A board cell, not a place in the overlay. The overlay is always laid at (1, 1), so its top
    // left character is board cell (1, 1).
    int startCol, startRow;
    bool marmalade;
    std::vector<std::string> expected;
};

class LocalSearchTest : public ::testing::TestWithParam<LocalCase> {};

TEST_P(LocalSearchTest, ResolvesTheGroupAroundTheCell) {
    const LocalCase& shape = GetParam();
    MiniBoard board(WithNoneCells(Chequer(shape.overlay, 1, 1)), {.marmalade = shape.marmalade});
    // The search gathers connected pieces of one colour, whatever their shape, and gives nothing
    // for fewer than 3. Whether the group is a match is decided only by CheckCombines below.
    auto group =
        board.Cell(shape.startCol, shape.startRow)->FindMatchesAround(FindSeparating::NONE, 3, nullptr);
    auto combine = std::make_shared<Combine>();
    // The counts must be set from the group before CheckCombines runs, and the map must lead each
    // piece to its combine. An empty group leaves both the combine and the map empty, which
    // resolves to no match.
    combine->ConvertToCombine(group);
    CombineMap map;
    for (const auto& piece : combine->items) map.Set(piece.get(), combine);
    EXPECT_EQ(Describe(board.Combines().CheckCombines(map, {combine})), shape.expected);
}

// A group can be connected and large enough and still be no match: the zigzag has four pieces but
// never three in a line. Where only part of a group fits, the rest is dropped. The block with a
// tail has five pieces and gives the four of the block without (3, 1); the row with a bump gives
// the row without (2, 2). The block of four matches only with marmalade switched on.
INSTANTIATE_TEST_SUITE_P(
    Shapes, LocalSearchTest,
    ::testing::Values(
        LocalCase{"RowOfThree", {"000"}, 2, 1, false, {"NONE: 1,1 2,1 3,1"}},
        LocalCase{"RowOfFourFromItsEnd", {"0000"}, 1, 1, false, {"HORIZONTAL_STRIPED: 1,1 2,1 3,1 4,1"}},
        LocalCase{"ColumnOfFour", {"0", "0", "0", "0"}, 1, 3, false, {"VERTICAL_STRIPED: 1,1 1,2 1,3 1,4"}},
        LocalCase{"LFromItsCorner", {"0..", "0..", "000"}, 1, 3, false, {"PACKAGE: 1,1 1,2 1,3 2,3 3,3"}},
        LocalCase{"TFromItsStem", {"000", ".0.", ".0."}, 2, 3, false, {"PACKAGE: 1,1 2,1 2,2 2,3 3,1"}},
        LocalCase{"BlockOfFourWithMarmalade", {"00", "00"}, 2, 2, true, {"MARMALADE: 1,1 1,2 2,1 2,2"}},
        LocalCase{"BlockOfFourWithoutMarmalade", {"00", "00"}, 2, 2, false, {}},
        LocalCase{"BlockWithATailTakesTheBlock", {"000", "00."}, 1, 1, true, {"MARMALADE: 1,1 1,2 2,1 2,2"}},
        LocalCase{"RowWithABumpKeepsTheRow", {"000", ".0."}, 2, 2, false, {"NONE: 1,1 2,1 3,1"}},
        LocalCase{"RowOfFourWithABumpKeepsTheLine",
                  {"0000", ".0.."},
                  2,
                  2,
                  false,
                  {"HORIZONTAL_STRIPED: 1,1 2,1 3,1 4,1"}},
        LocalCase{"ThreeInAnLIsNoMatch", {"00", "0."}, 1, 1, false, {}},
        LocalCase{"ZigzagIsNoMatch", {"00.", ".00"}, 1, 1, false, {}},
        LocalCase{"NoneCellSplitsTheGroup", {"00N0"}, 1, 1, false, {}}),
    [](const auto& info) { return info.param.name; });

// From column 2 the search first reaches all five pieces. A falling piece at 4 and a destroyed one
// at 0 leave columns 1 to 3. Barring column 1 leaves two pieces, which is below the minimum of 3,
// so the result is empty and not a group of two.
TEST(LocalSearch, SkipsPiecesThatMayNotJoin) {
    MiniBoard board(Chequer({"00000"}, 0, 0));
    auto around = [&] {
        return board.Cell(2, 0)->FindMatchesAround(FindSeparating::NONE, 3, nullptr).size();
    };
    EXPECT_EQ(around(), 5u);
    board.Piece(4, 0)->falling = true;
    board.Piece(0, 0)->destroying = true;
    EXPECT_EQ(around(), 3u);
    board.Piece(1, 0)->Combinable = false;
    EXPECT_EQ(around(), 0u);
}

// Column 0 has the same colour and touches the group, but it is not marked as just created and so
// stays out.
TEST(LocalSearch, InTheFallingOnlyModeOnlyNewPiecesJoin) {
    MiniBoard board(Chequer({"0000"}, 0, 0));
    board.level->onlyFalling = true;
    for (int col = 1; col < 4; ++col) board.Piece(col, 0)->SetJustCreatedItem(true);
    EXPECT_EQ(MiniBoard::Cells(board.Cell(1, 0)->FindMatchesAround(FindSeparating::NONE, 3, nullptr)),
              "1,0 2,0 3,0");
}

// The record must be replaced by each search. If it were added to, the second row's four pieces
// would join the first row's three, and repeating the search would add them again.
TEST(LocalSearch, TheGlobalRecordHoldsOnlyTheLatestGroup) {
    MiniBoard board(Chequer({"000", "...", "...", "0000"}, 0, 0));
    board.Cell(0, 0)->FindMatchesAround(FindSeparating::NONE, 3, &board.field->countedSquares);
    EXPECT_EQ(board.field->countedSquares.size(), 3u);
    for (int search = 0; search < 3; ++search)
        board.Cell(0, 3)->FindMatchesAround(FindSeparating::NONE, 3, &board.field->countedSquares);
    EXPECT_EQ(MiniBoard::Cells(board.field->countedSquares), "0,3 1,3 2,3 3,3");
}

// The minimum of 1 rules out size as the reason for the empty result: a single ordinary piece
// would be enough.
TEST(LocalSearch, AMulticolorOrAnEmptyCellHasNoGroup) {
    MiniBoard board(Chequer({"M_"}, 0, 0));
    EXPECT_TRUE(board.Cell(0, 0)->FindMatchesAround(FindSeparating::NONE, 1, nullptr).empty());
    EXPECT_TRUE(board.Cell(1, 0)->FindMatchesAround(FindSeparating::NONE, 1, nullptr).empty());
}

// The row and the column share the piece at (2, 0), so the merged combine has 3 + 3 - 1 = 5
// pieces; the shared one must not be listed twice.
TEST(MergeCombines, CrossingRunsMergeIntoTheCoveredShape) {
    MiniBoard board(Chequer({"000", "..0", "..0"}, 0, 0));
    CombineManager::Combines all;
    board.Combines().GetCombines(board.field, all);
    ASSERT_EQ(all.size(), 2u);
    const auto merged = board.Combines().MergeCombines(*all[0], *all[1]);
    EXPECT_EQ(merged->nextType, ItemsTypes::PACKAGE);
    EXPECT_EQ(merged->hCount, 3);
    EXPECT_EQ(merged->vCount, 3);
    EXPECT_EQ(merged->items.size(), 5u);
}

// Rows 0 and 2 do not touch, so their six pieces form no known shape. The caller then gets an
// empty combine, not a null pointer, and can tell by its empty items.
TEST(MergeCombines, AUnionThatFitsNoPatternIsEmpty) {
    MiniBoard board(Chequer({"000", "...", "000"}, 0, 0));
    CombineManager::Combines all;
    board.Combines().GetCombines(board.field, all);
    ASSERT_EQ(all.size(), 2u);
    const auto merged = board.Combines().MergeCombines(*all[0], *all[1]);
    EXPECT_EQ(merged->nextType, ItemsTypes::NONE);
    EXPECT_TRUE(merged->items.empty());
    EXPECT_EQ(merged->hCount, 0);
}

}  // namespace
}  // namespace Brisvale::Tests
