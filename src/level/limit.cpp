// Member names of the limit kinds.
#include "level/limit.h"

#include "system/enum_name_table.h"

namespace Brisvale::Scripts::Level {

namespace {
constexpr System::EnumNameTable<LIMIT, 2> names({"MOVES", "TIME"});
}  // namespace

std::string_view LimitName(LIMIT value) {
    return names.Name(value);
}
std::optional<LIMIT> ParseLimit(std::string_view name) {
    return names.Parse(name);
}

}  // namespace Brisvale::Scripts::Level
