// The marmalade's fliers: two hops after a match, both marmaladed of a swapped pair, preset targets, the
// kind a swapped special hands on, and the multicolour that turns a colour into marmalades.
#include "items/item_marmalade.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "items/marmalade_fly.h"
#include "items/special_board.h"

namespace Brisvale::Tests {
namespace {

using Scripts::Core::LevelManager;
using Scripts::Items::Item;
using Scripts::Items::ItemsTypes;

class ItemMarmaladeTest : public SpecialBoard {
protected:
    // Opens the board, swaps, and returns the cells hit while falls were held.
    std::vector<std::string> SwapHeld(const std::vector<Placed>& placed, Platform::Vector2Int from,
                                      Platform::Vector2Int to, const std::string& extra = {}) {
        WriteLevel(1, LevelJson(ItemRows(placed, extra), 6, R"("enableMarmalade": true,)"));
        EXPECT_TRUE(OpenLevel(1));
        score = LevelManager::Score;
        const auto before = PiecesByCell();
        EXPECT_TRUE(Drag(from.x, from.y, to.x, to.y));
        return RunHeld(before);
    }

    static int FullRows(const std::vector<std::string>& mask) {
        return int(std::count(mask.begin(), mask.end(), std::string(Cols, '#')));
    }

    int score = 0;
};

// Three 5s down column 3 through the marmalade on (3,0); its flier hits two more pieces.
TEST_F(ItemMarmaladeTest, AMarmaladeInAMatchHitsTwoTargetsThenGoes) {
    const auto hit = SwapHeld({{3, 0, "R5"}, {4, 2, "5"}}, {4, 2}, {3, 2});
    EXPECT_EQ(Count(hit), 3 + 2) << ::testing::PrintToString(hit);
    EXPECT_EQ(LevelManager::Score - score, 5 * PieceScore);
    ASSERT_TRUE(ReleaseAndSettle()) << Dump();
    EXPECT_FALSE(LevelManager::THIS->DragBlocked());
}

TEST_F(ItemMarmaladeTest, APresetTargetIsTheFirstHop) {
    const auto hit = SwapHeld({{3, 0, "R5"}, {4, 2, "5"}}, {4, 2}, {3, 2},
                              R"(, "marmaladeTargets": [{"cell": [3, 0], "targets": [[6, 5]]}])");
    EXPECT_EQ(hit[5][6], '#') << ::testing::PrintToString(hit);
    EXPECT_EQ(Count(hit), 5);
    ASSERT_TRUE(ReleaseAndSettle()) << Dump();
}

// The preset target is a package, which blasts its block when the flier lands; the second hop takes one
// more piece.
TEST_F(ItemMarmaladeTest, AFlierLandingOnASpecialSetsItOff) {
    const auto hit = SwapHeld({{3, 0, "R5"}, {4, 2, "5"}, {5, 4, "P3"}}, {4, 2}, {3, 2},
                              R"(, "marmaladeTargets": [{"cell": [3, 0], "targets": [[5, 4]]}])");
    for (int row = 3; row <= 5; ++row)
        EXPECT_EQ(hit[std::size_t(row)].substr(4), "###") << ::testing::PrintToString(hit);
    EXPECT_EQ(Count(hit), 3 + 9 + 1);
    ASSERT_TRUE(ReleaseAndSettle()) << Dump();
}

TEST_F(ItemMarmaladeTest, TwoMarmaladesSwappedLaunchBoth) {
    const auto hit = SwapHeld({{2, 0, "R2"}, {3, 0, "R3"}}, {2, 0}, {3, 0});
    EXPECT_EQ(Count(hit), 2 + 4) << ::testing::PrintToString(hit);
    EXPECT_EQ(LevelManager::Score - score, 4 * PieceScore) << "the pair itself scores nothing";
    ASSERT_TRUE(ReleaseAndSettle()) << Dump();
}

// The fliers turn what they hit into striped pieces across, which fire; the swapped one fires its row.
TEST_F(ItemMarmaladeTest, SwappedWithAStripedPieceEveryHitFiresALine) {
    const auto hit = SwapHeld({{2, 0, "H2"}, {3, 0, "R3"}}, {2, 0}, {3, 0});
    EXPECT_GE(FullRows(hit), 3) << ::testing::PrintToString(hit);
    ASSERT_TRUE(ReleaseAndSettle()) << Dump();
}

// Colour 3 lies at (1,1), (5,2), (3,3), (1,4) and (5,5): all become marmaladed and stay; the swapped
// marmalade launches.
TEST_F(ItemMarmaladeTest, AMulticolorTurnsTheColourIntoMarmaladesThatWait) {
    WriteLevel(1, LevelJson(ItemRows({{3, 0, "R3"}, {4, 0, "M"}}), 6, R"("enableMarmalade": true,)"));
    ASSERT_TRUE(OpenLevel(1));
    ASSERT_TRUE(Drag(4, 0, 3, 0));
    const auto hit = RunHeld(PiecesByCell());
    int marmalades = 0;
    for (const Platform::Vector2Int cell : {Platform::Vector2Int{1, 1}, {5, 2}, {3, 3}, {1, 4}, {5, 5}}) {
        const Item* piece = Piece(cell.x, cell.y);
        marmalades += piece && piece->currentType == ItemsTypes::MARMALADE && !piece->destroying;
    }
    EXPECT_GE(marmalades, 3) << Dump() << "the swapped marmalade's fliers may hit two of them";
    ASSERT_TRUE(ReleaseAndSettle()) << Dump();
}

}  // namespace
}  // namespace Brisvale::Tests
