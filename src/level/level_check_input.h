// What a level check sees: the level as read, where it sits in its file, and each field's legend.
#pragma once

#include <string_view>
#include <vector>

#include "level/legend_entry.h"
#include "level/level_data.h"

namespace Brisvale::Scripts::Level {

struct LevelCheckInput {
    const LevelData& level;
    std::string_view path;                                 // JSON path of the level object
    const std::vector<std::vector<LegendEntry>>& legends;  // one list per field, in field order
};

}  // namespace Brisvale::Scripts::Level
