// Where a cell stands in the row-major arrays of a board (a field's cell descriptions, a board's cells).
#pragma once

#include <cstddef>

namespace Brisvale::Scripts::Level {

// Cell (col, row) of a board `maxCols` columns wide; row 0 is the top row.
constexpr std::size_t CellIndex(int col, int row, int maxCols) {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(maxCols) + static_cast<std::size_t>(col);
}

}  // namespace Brisvale::Scripts::Level
