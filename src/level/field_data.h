// One sub-level field of a level description: its size and its cells in row-major order.
#pragma once

#include <memory>
#include <vector>

#include "blocks/square_types.h"
#include "level/square_blocks.h"

namespace Brisvale::Scripts::Level {

class FieldData {
public:
    // The largest field; a new field holds this many cells.
    static constexpr int MaxSide = 9;

    FieldData();

    int hashCode = 0;
    int subLevel = 0;
    int maxRows = MaxSide;
    int maxCols = MaxSide;
    // A board without possible moves is not reshuffled.
    bool noRegenLevel = false;
    // Row-major: the cell at row r, column c is element CellIndex(c, r, maxCols).
    std::vector<SquareBlocks> levelSquares;
    int row = 0;
    // Starting timer of every time bomb made on this field during play.
    int bombTimer = 15;
    // The tallest layer stack after conversion; 0 until the field has been converted.
    int layers = 0;

    std::shared_ptr<FieldData> DeepCopy() const;
    // Turns single-block cells of older descriptions into layer stacks, once.
    void ConvertToLayered();
    // Appends `layers` layers of `type` unless it is NONE or EmptySquare.
    static void AddLayers(SquareBlocks& squareBlockse, Blocks::SquareTypes type, int layers);
};

}  // namespace Brisvale::Scripts::Level
