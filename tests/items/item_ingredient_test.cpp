// The ingredient: a blast in the middle of its path leaves it, a multicolour will not swap with it, it is
// destroyed only at the end of its fall, and on the bottom row it is collected for its target.
#include <string>

#include <gtest/gtest.h>

#include "items/special_board.h"
#include "level/level_data.h"
#include "targets/target_counter.h"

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

// Three 1s along the bottom row take the cell under the ingredient on (3,4), which falls onto the bottom
// row and is collected for its target.
TEST_F(ItemIngredientTest, AtTheBottomItIsCollectedForItsTarget) {
    WriteLevel(1, R"({"version": 1, "limitType": "MOVES", "limit": 50, "colorLimit": 6,
        "stars": [100000, 200000, 300000], "target": "Ingredients",
        "targets": [{"type": "Ingredients", "count": 2, "sprites": ["item_ingredient_0"]}],
        "subTargets": [{"template": "Ingredient", "count": 2, "extraObject": "item_ingredient_0"}],
        "fields": [{)" +
                      ItemRows({{3, 4, "I0"}, {0, 0, "I0"}, {2, 5, "1"}, {4, 4, "1"}}) + "}]}");
    ASSERT_TRUE(OpenLevel(1));
    const auto& counters = Scripts::Level::LevelData::THIS->TargetCounters;
    ASSERT_FALSE(counters.empty());
    const int before = counters.front()->count;
    ASSERT_TRUE(Swap(4, 4, 4, 5)) << Dump();
    int ingredients = 0;
    for (const auto* piece : PiecesByCell())
        ingredients += piece && piece->currentType == ItemsTypes::INGREDIENT;
    EXPECT_EQ(ingredients, 1) << Dump();
    EXPECT_EQ(counters.front()->count, before - 1);
}

}  // namespace
}  // namespace Brisvale::Tests
