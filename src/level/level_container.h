// A stored level file: one level description.
#pragma once

#include <memory>

#include "level/level_data.h"

namespace Brisvale::Scripts::Level {

struct LevelContainer {
    std::shared_ptr<LevelData> levelData;
};

}  // namespace Brisvale::Scripts::Level
