// Piece kinds, as stored in level descriptions, and the forward declarations of the pieces' types.
#pragma once

#include <optional>
#include <string_view>

namespace Brisvale::Scripts::Items {

enum class ItemsTypes : int {
    NONE = 0,
    MULTICOLOR = 1,
    MARMALADE = 2,
    PACKAGE = 3,
    VERTICAL_STRIPED = 4,
    HORIZONTAL_STRIPED = 5,
    INGREDIENT = 6,
    SPIRAL = 7,
    TimeBomb = 8,
};

std::string_view ItemsTypeName(ItemsTypes type);
std::optional<ItemsTypes> ParseItemsType(std::string_view name);

class IColorableComponent;
class IItemInterface;
class IMarmaladeTargetable;
class Item;
class ItemMarmalade;
class MarmaladeFly;
}  // namespace Brisvale::Scripts::Items
