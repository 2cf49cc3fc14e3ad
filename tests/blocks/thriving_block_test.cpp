// The thriving block: after a turn it grows into its first neighbour that is a plain cell with a plain
// piece, once per turn for the whole field, and never after a turn in which a thriving block was destroyed.
#include "blocks/thriving_block.h"

#include <gtest/gtest.h>

#include "blocks/test_board.h"
#include "core/level_manager.h"
#include "items/item.h"

namespace Brisvale::Tests {
namespace {

using Scripts::Blocks::SquareTypes;
using Scripts::Blocks::ThrivingBlock;
using Scripts::Core::LevelManager;
using Scripts::Items::ItemsTypes;

TEST(ThrivingBlockTest, GrowsIntoTheFirstPlainNeighbourWithAPlainPiece) {
    struct Case {
        const char* name;
        // The cells around the block at (1, 1), bottom first; "p" a plain piece, "s" a special piece,
        // "j" a jelly cell with a plain piece, "." no cell, "_" an empty plain cell.
        std::string bottom, top, left, right;
        std::pair<int, int> grown;  // (-1, -1): nothing grows
    };
    const Case cases[] = {
        {"the bottom first", "p", "p", "p", "p", {1, 2}},
        {"past a special piece", "s", "p", "p", "p", {1, 0}},
        {"past a jelly cell and an empty one", "j", "_", "p", "p", {0, 1}},
        {"past NONE cells", ".", ".", ".", "p", {2, 1}},
        {"nowhere", "s", "j", ".", "_", {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto token = [](const std::string& around) {
            return around == "." ? "." : around == "j" ? "J" : "o";
        };
        TestBoard test(
            {std::string("o ") + token(c.top) + " o", std::string(token(c.left)) + " T " + token(c.right),
             std::string("o ") + token(c.bottom) + " o"},
            {{"T", {SquareTypes::ThrivingBlock}}, {"J", {SquareTypes::JellyBlock}}});
        test.Build();
        const std::pair<std::pair<int, int>, std::string> around[] = {
            {{1, 2}, c.bottom}, {{1, 0}, c.top}, {{0, 1}, c.left}, {{2, 1}, c.right}};
        for (const auto& [cell, what] : around) {
            if (what == "p" || what == "j") test.Place(cell.first, cell.second, 0);
            if (what == "s") test.Place(cell.first, cell.second, 0, ItemsTypes::PACKAGE);
        }
        LevelManager& level = test.Controller();
        ThrivingBlock::blockCreated = false;
        LevelManager::OnTurnEnd.Invoke();
        for (const auto& [cell, what] : around) {
            const bool grown = cell == c.grown;
            EXPECT_EQ(test.Cell(cell.first, cell.second)->type == SquareTypes::ThrivingBlock, grown) << what;
            if (grown) {
                EXPECT_EQ(test.Cell(cell.first, cell.second)->GetItem(), nullptr);
            }
        }
        Platform::Object::Destroy(level.gameObject());
    }
}

TEST(ThrivingBlockTest, GrowsOncePerTurnAndNotAfterOneWasDestroyed) {
    TestBoard test({"o T o", "o o o"}, {{"T", {SquareTypes::ThrivingBlock}}});
    auto& board = test.Build();
    for (auto [c, r] : {std::pair(0, 0), std::pair(2, 0), std::pair(0, 1), std::pair(1, 1), std::pair(2, 1)})
        test.Place(c, r, (c + r) % 2);
    LevelManager& level = test.Controller();
    ThrivingBlock::blockCreated = false;
    auto blocks = [&] {
        int count = 0;
        for (const auto& cell : board.squaresArray) count += cell->type == SquareTypes::ThrivingBlock;
        return count;
    };

    LevelManager::OnTurnEnd.Invoke();
    EXPECT_EQ(blocks(), 2);
    LevelManager::OnTurnEnd.Invoke();
    EXPECT_EQ(blocks(), 2) << "one growth per turn for the whole field";
    test.driver.RunSeconds(1.1f);
    level.moveID = 2;
    level.thrivingBlockDestroyed = true;
    LevelManager::OnTurnEnd.Invoke();
    EXPECT_EQ(blocks(), 2) << "a thriving block was destroyed this turn";
    level.moveID = 3;
    level.thrivingBlockDestroyed = false;
    LevelManager::OnTurnEnd.Invoke();
    EXPECT_EQ(blocks(), 3);

    test.Cell(1, 0)->DestroyBlock(false);
    test.driver.RunFrame();
    EXPECT_TRUE(level.thrivingBlockDestroyed) << "losing a thriving block is noted for the turn";
}

}  // namespace
}  // namespace Brisvale::Tests
