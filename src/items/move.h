// A swap of two neighbouring cells in board coordinates: (column, row), rows counted down from the top.
#pragma once

namespace Brisvale::Scripts::Items {

struct Move {
    int col1 = 0, row1 = 0;  // the cell whose piece the player drags
    int col2 = 0, row2 = 0;  // the neighbour it is dropped on

    friend bool operator==(const Move&, const Move&) = default;
};

}  // namespace Brisvale::Scripts::Items
