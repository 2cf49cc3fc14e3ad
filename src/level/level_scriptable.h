// The older single-file level store: element N - 1 is level N.
#pragma once

#include <memory>
#include <vector>

#include "level/level_data.h"

namespace Brisvale::Scripts::Level {

struct LevelScriptable {
    std::vector<std::shared_ptr<LevelData>> levels;
};

}  // namespace Brisvale::Scripts::Level
