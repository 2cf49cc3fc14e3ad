// Names of the boost kinds.
#include "core/boost_type.h"

#include <array>
#include <cstddef>

namespace Brisvale::Scripts::Core {

// Turns boost kinds into names and back using one table, whose order must follow the enumeration's
// values. Parsing compares against BoostTypeName for each kind, so both directions agree.
std::string_view BoostTypeName(BoostType type) {
    static constexpr std::array<std::string_view, 10> names = {
        "ExtraMoves",      "Packages", "Stripes",     "ExtraTime", "Bomb",
        "MulticolorCandy", "FreeMove", "ExplodeArea", "Marmalade", "None"};
    // A negative value wraps to a huge index and so yields "None".
    const auto index = static_cast<std::size_t>(type);
    return index < names.size() ? names[index] : names.back();
}

std::optional<BoostType> ParseBoostType(std::string_view name) {
    for (int kind = 0; kind <= static_cast<int>(BoostType::None); ++kind)
        if (BoostTypeName(static_cast<BoostType>(kind)) == name) return static_cast<BoostType>(kind);
    return std::nullopt;
}

}  // namespace Brisvale::Scripts::Core
