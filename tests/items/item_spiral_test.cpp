// The spiral: a multicolour will not swap with it, and a hit on a neighbouring cell removes it.
#include <gtest/gtest.h>

#include "items/special_board.h"

namespace Brisvale::Tests {
namespace {

using Scripts::Core::LevelManager;
using Scripts::Items::ItemsTypes;

class ItemSpiralTest : public SpecialBoard {};

TEST_F(ItemSpiralTest, AMulticolorSwappedWithASpiralIsTakenBack) {
    WriteLevel(1, LevelJson(ItemRows({{3, 3, "S"}, {4, 3, "M"}}), 6));
    ASSERT_TRUE(OpenLevel(1));
    const int moveID = LevelManager::THIS->moveID;
    ASSERT_TRUE(Swap(4, 3, 3, 3));
    ASSERT_NE(Piece(3, 3), nullptr);
    EXPECT_EQ(Piece(3, 3)->currentType, ItemsTypes::SPIRAL);
    EXPECT_EQ(LevelManager::THIS->moveID, moveID);
}

// Three 5s down column 3 from (3,0); the spiral beside (3,2) goes with them.
TEST_F(ItemSpiralTest, AMatchBesideASpiralRemovesIt) {
    WriteLevel(1, LevelJson(ItemRows({{3, 0, "5"}, {4, 2, "5"}, {2, 2, "S"}}), 6));
    ASSERT_TRUE(OpenLevel(1));
    const auto before = PiecesByCell();
    ASSERT_TRUE(Drag(4, 2, 3, 2));
    const auto hit = RunHeld(before);
    EXPECT_EQ(hit[2][2], '#') << ::testing::PrintToString(hit);
    ASSERT_TRUE(ReleaseAndSettle()) << Dump();
}

}  // namespace
}  // namespace Brisvale::Tests
