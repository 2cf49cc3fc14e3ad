// Member names of the target amount sources.
#include "targets/set_count.h"

#include "system/enum_name_table.h"

namespace Brisvale::Scripts::TargetScripts::TargetSystem {

namespace {
constexpr System::EnumNameTable<SetCount, 2> names({"Manually", "FromLevel"});
}  // namespace

std::string_view SetCountName(SetCount value) {
    return names.Name(value);
}
std::optional<SetCount> ParseSetCount(std::string_view name) {
    return names.Parse(name);
}

}  // namespace Brisvale::Scripts::TargetScripts::TargetSystem
