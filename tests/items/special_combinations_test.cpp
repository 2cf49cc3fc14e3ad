// Specials swapped together and with plain pieces, on small boards without refills: which cells each pair
// clears, the score it earns, and a board that stays sound after every frame and settles with input free.
#include <ostream>
#include <string>
#include <vector>

#include "items/special_board.h"

namespace Brisvale::Tests {
namespace {

using Scripts::Core::LevelManager;
using Scripts::Items::Item;

using Placed = SpecialBoard::Placed;

struct PairCase {
    const char* name;
    std::vector<Placed> specials;
    Platform::Vector2Int from, to;  // the dragged piece's cell and the one it is dragged onto
    // One string per row, '#' for a cell whose piece (as it stood before the swap) is destroyed, '.' for
    // one whose piece stays. The swapped pieces trade cells first: a blast centres on where its piece went.
    std::vector<std::string> cleared;
    bool stands = true;
    int unscored = 2;  // hit pieces that earn nothing: a combined pair goes without points
};

std::ostream& operator<<(std::ostream& out, const PairCase& pair) {
    return out << pair.name;
}

const std::vector<PairCase>& PairCases() {
    static const std::vector<PairCase> cases = {
        {"HorizontalWithHorizontal",
         {{2, 0, "H2"}, {3, 0, "H3"}},
         {2, 0},
         {3, 0},
         {"#######", "...#...", "...#...", "...#...", "...#...", "...#..."}},
        {"VerticalWithHorizontal",
         {{3, 0, "V3"}, {3, 1, "H5"}},
         {3, 1},
         {3, 0},
         {"#######", "...#...", "...#...", "...#...", "...#...", "...#..."}},
        {"StripedWithPackage",
         {{3, 0, "P3"}, {3, 1, "V5"}},
         {3, 1},
         {3, 0},
         {"#######", "#######", "#######", "..###..", "..###..", "..###.."}},
        {"PackageWithStriped",
         {{3, 0, "P3"}, {3, 1, "H5"}},
         {3, 0},
         {3, 1},
         {"#######", "#######", "#######", "..###..", "..###..", "..###.."}},
        {"PackageWithPackage",
         {{2, 0, "P2"}, {3, 0, "P3"}},
         {2, 0},
         {3, 0},
         {".####..", ".####..", ".......", ".......", ".......", "......."}},
        {"StripedWithAPlainPieceOfAnotherColour",
         {{3, 0, "H3"}},
         {3, 0},
         {4, 0},
         {".......", ".......", ".......", ".......", ".......", "......."},
         false,
         0},
        {"PackageWithAPlainPieceOfAnotherColour",
         {{3, 0, "P3"}},
         {3, 0},
         {3, 1},
         {".......", ".......", ".......", ".......", ".......", "......."},
         false,
         0},
        // Three 5s down column 3 through the special.
        {"StripedInAMatchClearsItsRow",
         {{3, 0, "H5"}, {4, 2, "5"}},
         {4, 2},
         {3, 2},
         {"#######", "...#...", "....#..", ".......", ".......", "......."},
         true,
         0},
        {"PackageInAMatchBlastsItsBlock",
         {{3, 0, "P5"}, {4, 2, "5"}},
         {4, 2},
         {3, 2},
         {"..###..", "..###..", "....#..", ".......", ".......", "......."},
         true,
         0},
        // Colour 4 lies at (4,0), (2,1), (0,2), (6,2), (4,3), (2,4), (0,5) and (6,5).
        {"MulticolorWithAPlainPiece",
         {{3, 0, "M"}},
         {3, 0},
         {4, 0},
         {"...##..", "..#....", "#.....#", "....#..", "..#....", "#.....#"},
         true,
         1},
        {"PlainPieceWithAMulticolor",
         {{3, 0, "M"}},
         {4, 0},
         {3, 0},
         {"...##..", "..#....", "#.....#", "....#..", "..#....", "#.....#"},
         true,
         1},
        {"MulticolorWithMulticolor",
         {{3, 0, "M"}, {3, 1, "M"}},
         {3, 0},
         {3, 1},
         {"#######", "#######", "#######", "#######", "#######", "#######"},
         true,
         2},
        // The plain 3s at (1,1), (5,2), (3,3), (1,4) and (5,5) become striped pieces of the seed's
        // directions (across, down, across, down, across) and fire with the swapped one's row.
        {"MulticolorWithStriped",
         {{3, 0, "H3"}, {4, 0, "M"}},
         {4, 0},
         {3, 0},
         {"#######", "#######", ".#...#.", "#######", ".#...#.", "#######"},
         true,
         1},
        // The same 3s become packages and blast their blocks.
        {"MulticolorWithPackage",
         {{3, 0, "P3"}, {4, 0, "M"}},
         {4, 0},
         {3, 0},
         {"######.", "#######", "#######", "#######", "#######", "###.###"},
         true,
         1},
        // The striped row sets off the multicolour in it, which clears the stripe's colour 5.
        {"StripedLineSetsOffAMulticolor",
         {{3, 0, "H5"}, {4, 2, "5"}, {0, 0, "M"}},
         {4, 2},
         {3, 2},
         {"#######", "...#...", ".#..#..", ".....#.", "...#...", ".#....."},
         true,
         0},
        // The row fires the package in its corner and the vertical striped piece at its end.
        {"AChainOfStripedAndPackages",
         {{3, 0, "H5"}, {4, 2, "5"}, {0, 0, "P0"}, {6, 0, "V0"}},
         {4, 2},
         {3, 2},
         {"#######", "##.#..#", "....#.#", "......#", "......#", "......#"},
         true,
         0},
    };
    return cases;
}

class SpecialPairTest : public SpecialBoard, public ::testing::WithParamInterface<PairCase> {};

// Falls are held back while the swap's effects run, so the cells hit are exactly those emptied and no
// cascade mixes in; then the board is let go and must settle.
TEST_P(SpecialPairTest, ClearsItsCellsScoresThemAndSettles) {
    const PairCase& pair = GetParam();
    WriteLevel(1, LevelJson(ItemRows(pair.specials), 6));
    ASSERT_TRUE(OpenLevel(1));
    const int score = LevelManager::Score;
    const int moveID = LevelManager::THIS->moveID;
    const std::vector<Item*> before = PiecesByCell();
    Item* dragged = Piece(pair.from.x, pair.from.y);
    ASSERT_TRUE(Drag(pair.from.x, pair.from.y, pair.to.x, pair.to.y));

    const std::vector<std::string> hit = RunHeld(before);
    EXPECT_EQ(hit, pair.cleared) << Dump();
    EXPECT_EQ(LevelManager::Score - score, (Count(pair.cleared) - pair.unscored) * PieceScore)
        << "each hit piece scores once";

    ASSERT_TRUE(ReleaseAndSettle()) << Dump();
    EXPECT_EQ(LevelManager::THIS->moveID, moveID + (pair.stands ? 1 : 0));
    if (!pair.stands) {
        EXPECT_EQ(Piece(pair.from.x, pair.from.y), dragged) << "taken back";
    }
    EXPECT_FALSE(LevelManager::THIS->DragBlocked());
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < Cols; ++c) {
            if (Item* piece = Piece(c, r)) {
                EXPECT_EQ(piece->square.get(), Cell(c, r));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, SpecialPairTest, ::testing::ValuesIn(PairCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Brisvale::Tests
