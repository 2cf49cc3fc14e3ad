// Loads levels: the stored description, converted, and the working copy for play with its target
// counters.
#pragma once

#include <memory>
#include <string>

#include "level/level_data.h"

namespace Brisvale::Scripts::Level {

class LoadingManager {
public:
    // The editor's folder of level files.
    static std::string levelPath;

    // The working copy of `currentLevel` for play, which becomes LevelData::THIS; null (logged) when the
    // level cannot be loaded, and THIS is then left as it was.
    static std::shared_ptr<LevelData> LoadForPlay(int currentLevel);
    // The converted stored description, without target counters; null (logged) when there is none.
    static std::shared_ptr<LevelData> LoadlLevel(int currentLevel);
    // The number of level files, which is the number of levels in the game.
    static int GetLastLevelNum();
    static void ChangeLevelPath(std::string path);
    static const std::string& ShowLevelPath();
};

}  // namespace Brisvale::Scripts::Level
