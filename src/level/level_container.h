// A stored level file: one level description.
#pragma once

#include "level/level_data.h"

#include <memory>

namespace Brisvale::Scripts::Level {

struct LevelContainer {
    std::shared_ptr<LevelData> levelData;
};

}  // namespace Brisvale::Scripts::Level
