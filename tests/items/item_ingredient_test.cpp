// The ingredient: a blast in the middle of its path leaves it, a multicolour will not swap with it, and it
// is destroyed only at the end of its fall.
#include "items/special_board.h"

#include <gtest/gtest.h>

#include <string>

namespace Brisvale::Tests {
namespace {

using Scripts::Core::LevelManager;
using Scripts::Items::ItemsTypes;

class ItemIngredientTest : public SpecialBoard {};

// Three 5s down column 3 through the package on (3,0); its block holds the ingredient on (4,1).
TEST_F(ItemIngredientTest, ABlastAboveTheBottomLeavesIt) {
    WriteLevel(1, LevelJson(ItemRows({{3, 0, "P5"}, {4, 2, "5"}, {4, 1, "I0"}}), 6));
    ASSERT_TRUE(OpenLevel(1));
    const auto before = PiecesByCell();
    ASSERT_TRUE(Drag(4, 2, 3, 2));
    const auto hit = RunHeld(before);
    EXPECT_EQ(hit[1][4], '.') << ::testing::PrintToString(hit);
    EXPECT_EQ(hit[1][2], '#');
    ASSERT_TRUE(ReleaseAndSettle()) << Dump();
}

// Three 5s down column 3 onto the horizontal striped piece on (3,5): its line takes the bottom row.
TEST_F(ItemIngredientTest, ALineAlongTheBottomDestroysIt) {
    WriteLevel(1, LevelJson(ItemRows({{3, 5, "H5"}, {4, 3, "5"}, {0, 5, "I0"}}), 6));
    ASSERT_TRUE(OpenLevel(1));
    const auto before = PiecesByCell();
    ASSERT_TRUE(Drag(4, 3, 3, 3));
    const auto hit = RunHeld(before);
    EXPECT_EQ(hit[5], std::string(Cols, '#')) << ::testing::PrintToString(hit);
    ASSERT_TRUE(ReleaseAndSettle()) << Dump();
}

TEST_F(ItemIngredientTest, AMulticolorSwappedWithAnIngredientIsTakenBack) {
    WriteLevel(1, LevelJson(ItemRows({{3, 3, "I0"}, {4, 3, "M"}}), 6));
    ASSERT_TRUE(OpenLevel(1));
    const int moveID = LevelManager::THIS->moveID;
    ASSERT_TRUE(Swap(4, 3, 3, 3));
    ASSERT_NE(Piece(3, 3), nullptr);
    EXPECT_EQ(Piece(3, 3)->currentType, ItemsTypes::INGREDIENT);
    EXPECT_EQ(LevelManager::THIS->moveID, moveID);
}

}  // namespace
}  // namespace Brisvale::Tests
