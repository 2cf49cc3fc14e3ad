// The combination patterns of one special kind, read from resources/Items/<kind>.json: 5 x 5 grids and
// the priority they are tried in.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "combiner/item_template.h"
#include "items/items_types.h"
#include "system/system_types.h"

namespace Brisvale::Scripts::System::Combiner {

class ItemCombineBehaviour {
public:
    // One grid: cell (column c, row r) at index r * 5 + c.
    struct ItemTemplates {
        std::array<ItemTemplate, 25> items;
    };

    static constexpr int GridSide = 5;
    static constexpr int SupportedVersion = 1;
    // What a kind without patterns is ranked at by the swap display.
    static constexpr int DefaultPriority = 100;

    Items::ItemsTypes itemType = Items::ItemsTypes::NONE;
    int priority = DefaultPriority;  // lower values are tried first
    std::vector<ItemTemplates> matrix;

    // Every pattern record under "Items/", read once per resources root, in file-name order; a record
    // at fault is logged with its file and JSON path and left out.
    static const std::vector<ItemCombineBehaviour>& All();
    // The record of a kind; null when the kind carries no patterns.
    static const ItemCombineBehaviour* Find(Items::ItemsTypes itemType);
    // One record from its JSON form; faults are recorded on `reader` with their JSON path.
    static std::optional<ItemCombineBehaviour> Read(RecordReader& reader, const nlohmann::json& value,
                                                    const std::string& path);
};

}  // namespace Brisvale::Scripts::System::Combiner
