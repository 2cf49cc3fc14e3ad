// Loads levels for play.
#include "level/loading_manager.h"

#include <algorithm>

#include "level/scriptable_level_manager.h"
#include "platform/resources.h"

namespace Brisvale::Scripts::Level {

// Turns a stored level description into one ready for use. LoadlLevel fetches the description and
// runs its layer check; LoadForPlay builds on that with a play copy and its target counters.
std::string LoadingManager::levelPath = "Assets/Brisvale/Resources/Levels/";

std::shared_ptr<LevelData> LoadingManager::LoadForPlay(int currentLevel) {
    auto stored = LoadlLevel(currentLevel);
    if (!stored) return nullptr;
    // Saved before the copy is made, so a failure in copying or in setting up the targets can
    // restore the current level.
    auto previous = LevelData::THIS;
    // One load resolves its targets through the one catalogue it read.
    auto copy = stored->DeepCopyForPlay(currentLevel, stored->targetEditorObject);
    if (copy && copy->InitTargetObjects(true)) return copy;
    LevelData::THIS = previous;
    return nullptr;
}

std::shared_ptr<LevelData> LoadingManager::LoadlLevel(int currentLevel) {
    auto level = ScriptableLevelManager::LoadLevel(currentLevel);
    if (!level) return nullptr;
    level->CheckLayers();
    return level;
}

int LoadingManager::GetLastLevelNum() {
    auto files = Platform::Resources::List("Levels", "Level_");
    // Counts files whose name ends in digits after the last underscore, so "Level_12" counts and
    // "Level_12b" does not. Files 1, 2 and 5 give 3, not 5.
    return static_cast<int>(std::count_if(files.begin(), files.end(), [](const std::string& path) {
        std::string_view number = std::string_view(path).substr(path.rfind('_') + 1);
        return !number.empty() &&
               std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
    }));
}

void LoadingManager::ChangeLevelPath(std::string path) {
    levelPath = std::move(path);
}

const std::string& LoadingManager::ShowLevelPath() {
    return levelPath;
}

}  // namespace Brisvale::Scripts::Level
