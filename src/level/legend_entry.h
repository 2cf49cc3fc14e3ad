// One token of a field's legend as read from a level file: the cell description it stands for.
#pragma once

#include <string>

#include "level/square_blocks.h"

namespace Brisvale::Scripts::Level {

struct LegendEntry {
    std::string token;
    std::string path;  // JSON path of the legend member
    SquareBlocks cell;
};

}  // namespace Brisvale::Scripts::Level
