// Member names of the collecting actions.
#include "targets/collecting_types.h"

#include "system/enum_name_table.h"

namespace Brisvale::Scripts::TargetScripts::TargetSystem {

namespace {
// Turns collecting actions into their names and back through one table, whose names stand in the
// order of the enum's values: "Spread" is third, for value 2.
constexpr System::EnumNameTable<CollectingTypes, 4> names({"Destroy", "ReachBottom", "Spread", "Clear"});
}  // namespace

std::string_view CollectingTypeName(CollectingTypes type) {
    return names.Name(type);
}
std::optional<CollectingTypes> ParseCollectingType(std::string_view name) {
    return names.Parse(name);
}

}  // namespace Brisvale::Scripts::TargetScripts::TargetSystem
