// The kinds of boosts the player owns; each member's name is also the preference key of its count.
#pragma once

#include <optional>
#include <string_view>

namespace Brisvale::Scripts::Core {

enum class BoostType {
    ExtraMoves = 0,
    Packages = 1,
    Stripes = 2,
    ExtraTime = 3,
    Bomb = 4,
    MulticolorCandy = 5,
    FreeMove = 6,
    ExplodeArea = 7,
    Marmalade = 8,
    None = 9,
};

// The member name ("ExtraMoves", ...); "None" for any value outside the enumeration.
std::string_view BoostTypeName(BoostType type);
// The kind of a member name; nothing for any other text.
std::optional<BoostType> ParseBoostType(std::string_view name);

}  // namespace Brisvale::Scripts::Core
