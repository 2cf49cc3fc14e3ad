// Field descriptions: construction, copies, and the conversion of single-block cells into layer stacks.
#include "level/field_data.h"

#include <vector>

#include <gtest/gtest.h>

namespace Brisvale::Scripts::Level {
namespace {

using Blocks::SquareTypes;
using enum Blocks::SquareTypes;

// Reduces a cell to the kinds in its stack, in storage order, so one vector comparison checks both
// order and repetition. Other layer data, such as size, is not compared.
std::vector<SquareTypes> Kinds(const SquareBlocks& cell) {
    std::vector<SquareTypes> kinds;
    for (const auto& layer : cell.blocks) kinds.push_back(layer.squareType);
    return kinds;
}

// Builds a cell in the single-block form, with its stack left empty, because a cell that already
// has layers is not converted.
SquareBlocks Legacy(SquareTypes block, int blockLayer, SquareTypes obstacle = NONE, int obstacleLayer = 1) {
    SquareBlocks cell;
    cell.block = block;
    cell.blockLayer = blockLayer;
    cell.obstacle = obstacle;
    cell.obstacleLayer = obstacleLayer;
    return cell;
}

TEST(FieldDataTest, NewFieldHoldsTheLargestGridAndDefaults) {
    FieldData field;
    // 81 cells is a grid of 9 by 9.
    EXPECT_EQ(field.levelSquares.size(), 81u);
    EXPECT_EQ(field.bombTimer, 15);
    EXPECT_EQ(field.layers, 0);
    const SquareBlocks& cell = field.levelSquares[40];
    EXPECT_TRUE(cell.blocks.empty());
    EXPECT_EQ(cell.blockLayer, 1);
    EXPECT_EQ(cell.obstacleLayer, 1);
    // The pair -1, -1 means no link, since 0, 0 is a real cell.
    EXPECT_EQ(cell.teleportCoordinatesLinked, (Platform::Vector2Int{-1, -1}));
    EXPECT_EQ(cell.teleportCoordinatesLinkedBack, (Platform::Vector2Int{-1, -1}));
    EXPECT_NE(FieldData().hashCode, field.hashCode);
}

TEST(FieldDataTest, ConvertsSingleBlockCellsOnce) {
    struct Case {
        const char* name;
        SquareBlocks cell;
        std::vector<SquareTypes> stack;
    };
    // A converted stack starts with one EmptySquare, then repeats the block blockLayer times and
    // the obstacle obstacleLayer times. SugarSquare with 1 and WireBlock with 2 therefore give
    // four layers.
    const Case cases[] = {
        {"solid block of two layers", Legacy(SolidBlock, 2), {EmptySquare, SolidBlock, SolidBlock}},
        {"no block stays empty", Legacy(NONE, 1), {}},
        {"plain cell", Legacy(EmptySquare, 1), {EmptySquare}},
        {"block and obstacle",
         Legacy(SugarSquare, 1, WireBlock, 2),
         {EmptySquare, SugarSquare, WireBlock, WireBlock}},
        {"zero layers add nothing", Legacy(SolidBlock, 0, WireBlock, 0), {EmptySquare}},
        {"an EmptySquare obstacle adds nothing",
         Legacy(JellyBlock, 1, EmptySquare, 3),
         {EmptySquare, JellyBlock}},
    };
    for (const Case& c : cases) {
        FieldData field;
        // With a single cell in the field, the expected layers value is simply the height of that
        // cell's stack.
        field.levelSquares = {c.cell};
        field.ConvertToLayered();
        EXPECT_EQ(Kinds(field.levelSquares[0]), c.stack) << c.name;
        EXPECT_EQ(field.layers, static_cast<int>(c.stack.size())) << c.name;
    }
}

TEST(FieldDataTest, LayersBecomeTheTallestStackAndLayeredCellsAreKept) {
    FieldData field;
    SquareBlocks layered;
    layered.blocks = {SquareTypeLayer(EmptySquare), SquareTypeLayer(JellyBlock)};
    layered.block = SolidBlock;
    // The heights are 1 + 3 = 4, 2 and 0, so layers must become 4. The middle cell also names
    // SolidBlock as its single block, which must be ignored because its stack is already filled.
    field.levelSquares = {Legacy(SolidBlock, 3), layered, Legacy(NONE, 1)};
    field.ConvertToLayered();
    EXPECT_EQ(field.layers, 4);
    EXPECT_EQ(Kinds(field.levelSquares[1]), (std::vector<SquareTypes>{EmptySquare, JellyBlock}));
}

TEST(FieldDataTest, AlreadyConvertedFieldIsLeftAlone) {
    FieldData field;
    field.levelSquares = {Legacy(SolidBlock, 2)};
    // A layers value other than zero marks the field as converted, so even a cell with an empty
    // stack must stay untouched.
    field.layers = 1;
    field.ConvertToLayered();
    EXPECT_TRUE(field.levelSquares[0].blocks.empty());
    EXPECT_EQ(field.layers, 1);

    field.layers = 0;
    field.ConvertToLayered();
    // Resetting layers gets past that mark, so only the filled stack can now stop a second
    // conversion from adding the layers again.
    field.layers = 0;
    field.ConvertToLayered();
    EXPECT_EQ(Kinds(field.levelSquares[0]), (std::vector<SquareTypes>{EmptySquare, SolidBlock, SolidBlock}));
}

TEST(FieldDataTest, DeepCopyHasItsOwnCellsAndIdentity) {
    FieldData field;
    field.maxCols = 7;
    field.levelSquares[3].blocks = {SquareTypeLayer(EmptySquare)};
    auto copy = field.DeepCopy();
    EXPECT_NE(copy->hashCode, field.hashCode);
    EXPECT_EQ(copy->maxCols, 7);
    // Changes go into the copy and are looked for in the original, which would show them if the
    // two shared cells or layer lists.
    copy->levelSquares[3].blocks.push_back(SquareTypeLayer(SolidBlock));
    copy->levelSquares[3].enterSquare = true;
    EXPECT_EQ(field.levelSquares[3].blocks.size(), 1u);
    EXPECT_FALSE(field.levelSquares[3].enterSquare);
}

}  // namespace
}  // namespace Brisvale::Scripts::Level
