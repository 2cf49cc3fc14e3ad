// Cell descriptions: trimming EmptySquare layers, drawing order of layers, and which cells are none.
#include "level/square_blocks.h"

#include <vector>

#include <gtest/gtest.h>

namespace Brisvale::Scripts::Level {
namespace {

using Blocks::SquareTypes;
using enum Blocks::SquareTypes;

// Each test builds a cell from a plain list of layer kinds, runs one operation on it and reads the
// layers back in order as kinds, so an expectation compares two short lists. Stack keeps the
// list's order, bottom layer first, and sets block to EmptySquare because IsNone also looks at
// that member.
SquareBlocks Stack(std::vector<SquareTypes> kinds) {
    SquareBlocks cell;
    for (SquareTypes kind : kinds) cell.blocks.emplace_back(kind);
    cell.block = EmptySquare;
    return cell;
}

std::vector<SquareTypes> Kinds(const SquareBlocks& cell) {
    std::vector<SquareTypes> kinds;
    for (const auto& layer : cell.blocks) kinds.push_back(layer.squareType);
    return kinds;
}

TEST(SquareBlocksTest, MergeEmptySquaresTrimsTheTop) {
    struct Case {
        std::vector<SquareTypes> before;
        std::vector<SquareTypes> after;
    };
    // Trimming works from the top down, stops at the first other kind and leaves at least one
    // layer: three EmptySquare layers become one, while the one beneath JellyBlock stays.
    const Case cases[] = {
        {{EmptySquare, JellyBlock, EmptySquare, EmptySquare}, {EmptySquare, JellyBlock}},
        {{EmptySquare}, {EmptySquare}},
        {{EmptySquare, EmptySquare, EmptySquare}, {EmptySquare}},
        {{EmptySquare, SolidBlock}, {EmptySquare, SolidBlock}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        SquareBlocks cell = Stack(c.before);
        cell.MergeEmptySquares();
        EXPECT_EQ(Kinds(cell), c.after);
    }
}

TEST(SquareBlocksTest, SortMergeBlocksOrdersByTemplateAndKeepsLayeredLayers) {
    // The number gives the drawing order and the flag lets a kind repeat. Seven layers become
    // five: both SolidBlock layers stay, the second WireBlock goes, and NONE, which has no
    // template, is dropped.
    const SquareBlocks::BlockTemplateOrder templates[] = {{"SolidBlock", 3, true},
                                                          {"EmptySquare", 0, false},
                                                          {"JellyBlock", 1, false},
                                                          {"WireBlock", 5, false}};
    SquareBlocks cell = Stack({SolidBlock, WireBlock, EmptySquare, NONE, SolidBlock, JellyBlock, WireBlock});
    cell.SortMergeBlocks(templates);
    EXPECT_EQ(Kinds(cell),
              (std::vector<SquareTypes>{EmptySquare, JellyBlock, SolidBlock, SolidBlock, WireBlock}));
}

TEST(SquareBlocksTest, NoneCells) {
    SquareBlocks noBlock;
    EXPECT_TRUE(noBlock.IsNone());
    EXPECT_FALSE(Stack({EmptySquare}).IsNone());
    EXPECT_TRUE(Stack({EmptySquare, NONE}).IsNone());
    SquareBlocks layeredWithoutBlock = Stack({EmptySquare});
    // The layers alone would make this a real cell, as the second check shows, so only the missing
    // block decides here.
    layeredWithoutBlock.block = NONE;
    EXPECT_TRUE(layeredWithoutBlock.IsNone());
}

}  // namespace
}  // namespace Brisvale::Scripts::Level
