// Member names of the cell block kinds.
#include "blocks/square_types.h"

#include "system/enum_name_table.h"

namespace Brisvale::Scripts::Blocks {

namespace {
// Converts block kinds to their member names and back through one constant table. The names stand
// in the order of the enum values, WireBlock fourth for value 3, so a new kind needs its name at
// the matching position.
constexpr System::EnumNameTable<SquareTypes, 15> names({
    "NONE",
    "EmptySquare",
    "SugarSquare",
    "WireBlock",
    "SolidBlock",
    "ThrivingBlock",
    "JellyBlock",
    "SpiralBlock",
    "UndestrBlock",
    "BigBlock",
    "BiscuitBlock",
    "AppleGreenBlock",
    "ApplePinkBlock",
    "AppleYellowBlock",
    "BoomBoxBlock",
});
}  // namespace

std::string_view SquareTypeName(SquareTypes type) {
    return names.Name(type);
}
std::optional<SquareTypes> ParseSquareType(std::string_view name) {
    return names.Parse(name);
}

}  // namespace Brisvale::Scripts::Blocks
