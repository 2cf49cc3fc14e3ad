// One layer of a cell's block stack; the last four fields describe blocks that cover several cells.
#pragma once

#include "blocks/square_types.h"
#include "platform/vector.h"

namespace Brisvale::Scripts::Level {

struct SquareTypeLayer {
    constexpr SquareTypeLayer() = default;
    constexpr explicit SquareTypeLayer(Blocks::SquareTypes type) : squareType(type) {}

    Blocks::SquareTypes squareType = Blocks::SquareTypes::NONE;
    // A further cell of a block owned by the cell at `originalPos`.
    bool anotherSquare = false;
    Platform::Vector2Int originalPos;  // (column, row) of the cell that owns the block
    bool rotate = false;               // turned by -90 degrees: covers size.y columns and size.x rows
    Platform::Vector2Int size;         // in cells; (0, 0) for an ordinary one-cell layer

    bool operator==(const SquareTypeLayer&) const = default;
};

}  // namespace Brisvale::Scripts::Level
