// Member names of the piece kinds; specials are pooled under these names.
#include "items/items_types.h"

#include "system/enum_name_table.h"

namespace Brisvale::Scripts::Items {

namespace {
constexpr System::EnumNameTable<ItemsTypes, 9> names({
    "NONE",
    "MULTICOLOR",
    "MARMALADE",
    "PACKAGE",
    "VERTICAL_STRIPED",
    "HORIZONTAL_STRIPED",
    "INGREDIENT",
    "SPIRAL",
    "TimeBomb",
});
}  // namespace

std::string_view ItemsTypeName(ItemsTypes type) {
    return names.Name(type);
}
std::optional<ItemsTypes> ParseItemsType(std::string_view name) {
    return names.Parse(name);
}

}  // namespace Brisvale::Scripts::Items
