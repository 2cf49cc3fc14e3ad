// Why a level cannot be played, in the loader's own words.
#include "level/level_load_report.h"

#include <vector>

#include "level/level_data.h"
#include "level/loading_manager.h"
#include "platform/debug_log.h"

namespace Brisvale::Scripts::Level {

// Attempts a real load for play while capturing the log, then turns the captured errors into one
// line: the first error, with a count of the others.
std::string LevelLoadReport::Fault(int level) {
    std::vector<std::string> faults;
    {
        Platform::LogCapture log;
        const auto current = LevelData::THIS;
        const bool loaded = LoadingManager::LoadForPlay(level) != nullptr;
        // Loading for play replaces the current level, so the earlier one is put back whether or
        // not it worked.
        LevelData::THIS = current;
        if (loaded) return {};
        faults = log.TakeErrors();
    }
    std::string message = "level " + std::to_string(level) + " cannot be loaded";
    if (faults.empty()) return message;
    message += ": " + faults.front();
    if (faults.size() > 1)
        message +=
            " (and " + std::to_string(faults.size() - 1) + " more; brisvale-level validate lists them all)";
    return message;
}

}  // namespace Brisvale::Scripts::Level
