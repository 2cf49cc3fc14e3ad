// Cell block kinds, as stored in level descriptions.
#pragma once

#include <optional>
#include <string_view>

namespace Brisvale::Scripts::Blocks {

// Defines the block kinds and the conversions between a kind and its name. The values run from 0
// to 14 without gaps, which lets the template cache use them directly as array indexes.
enum class SquareTypes : int {
    NONE = 0,
    EmptySquare = 1,
    SugarSquare = 2,
    WireBlock = 3,
    SolidBlock = 4,
    ThrivingBlock = 5,
    JellyBlock = 6,
    SpiralBlock = 7,
    UndestrBlock = 8,
    BigBlock = 9,
    BiscuitBlock = 10,
    AppleGreenBlock = 11,
    ApplePinkBlock = 12,
    AppleYellowBlock = 13,
    BoomBoxBlock = 14,
};

std::string_view SquareTypeName(SquareTypes type);
std::optional<SquareTypes> ParseSquareType(std::string_view name);

}  // namespace Brisvale::Scripts::Blocks
