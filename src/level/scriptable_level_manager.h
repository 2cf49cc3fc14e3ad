// Finds the stored description of a level: its own file, else the older single-file store.
#pragma once

#include <memory>

#include "level/level_data.h"

namespace Brisvale::Scripts::Level {

class ScriptableLevelManager {
public:
    // A copy of the stored description of `level` (for a mission level, the mission kind's own); null
    // (logged) when there is none or it is broken.
    static std::shared_ptr<LevelData> LoadLevel(int level);
};

}  // namespace Brisvale::Scripts::Level
