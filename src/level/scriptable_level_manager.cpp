// Finds the stored description of a level.
#include "level/scriptable_level_manager.h"

#include "core/preference_keys.h"
#include "level/level_file_reader.h"
#include "platform/debug_log.h"
#include "targets/target_catalogue_reader.h"

namespace Brisvale::Scripts::Level {

using Platform::Debug;
using TargetScripts::TargetSystem::TargetCatalogueReader;

// Looks for a level in its own file first and in the single-file store only when that file is
// missing. Either way the caller gets a deep copy, because the loaded record may be shared with
// the cache. The target catalogue is needed before both.
std::shared_ptr<LevelData> ScriptableLevelManager::LoadLevel(int level) {
    auto catalogue = TargetCatalogueReader::LoadResource();
    if (!catalogue) return nullptr;

    std::string path =
        Core::Read(Core::PreferenceKeys::MissionLevel) + "Levels/Level_" + std::to_string(level);
    bool missing = false;
    auto container =
        LevelFileReader::LoadResource(path, catalogue, level, &LevelFileReader::ReadLevelContainer, missing);
    if (container) return container->levelData->DeepCopy(level, catalogue);
    // A broken level file is not replaced by the older store: its faults have been logged.
    if (!missing) return nullptr;

    auto store = LevelFileReader::LoadResource("Levels/LevelScriptable", catalogue, 0,
                                               &LevelFileReader::ReadLevelScriptable, missing);
    // Checking `level >= 1` first keeps a negative number from becoming a huge index in the cast;
    // level 3 is element 2.
    if (store && level >= 1 && static_cast<std::size_t>(level) <= store->levels.size())
        return store->levels[level - 1]->DeepCopy(level, catalogue);
    // `missing` now refers to the store. A broken store has already logged its faults, so only an
    // absent or too short one is reported here.
    if (missing || store) Debug::LogError(path + ": no description of level " + std::to_string(level));
    return nullptr;
}

}  // namespace Brisvale::Scripts::Level
