// The blast at the end of a boost's or a boom box's animation: the boom box's last layer takes the eight
// pieces around it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "blocks/square.h"
#include "blocks/square_types.h"
#include "items/special_board.h"

namespace Brisvale::Tests {
namespace {

class BoostAnimationTest : public SpecialBoard {};

TEST_F(BoostAnimationTest, ABoomBoxsLastHitBlastsTheEightPiecesAroundIt) {
    WriteLevel(1, LevelJson(ItemRows({{3, 2, "_"}}, R"(, "legend": {"B": ["EmptySquare", "BoomBoxBlock"]})",
                                     {{3, 2, "B"}}),
                            6));
    ASSERT_TRUE(OpenLevel(1));
    ASSERT_EQ(Cell(3, 2)->type, Scripts::Blocks::SquareTypes::BoomBoxBlock);
    const auto before = PiecesByCell();
    HoldFalls();
    Cell(3, 2)->DestroyBlock(false);
    const auto hit = RunHeld(before);
    EXPECT_EQ(hit,
              (std::vector<std::string>{".......", "..###..", "..#.#..", "..###..", ".......", "......."}));
    EXPECT_NE(Cell(3, 2)->type, Scripts::Blocks::SquareTypes::BoomBoxBlock);
    ASSERT_TRUE(ReleaseAndSettle()) << Dump();
    EXPECT_FALSE(Scripts::Core::LevelManager::THIS->DragBlocked());
}

}  // namespace
}  // namespace Brisvale::Tests
