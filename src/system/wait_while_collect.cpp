// Waits while the target collect flights that were in progress when the wait began are still flying.
#include "system/wait_while_collect.h"

#include "core/level_manager.h"
#include "targets/animate_items.h"

#include <algorithm>

namespace Brisvale::Scripts::System {

WaitWhileCollect::WaitWhileCollect() {
    if (!Core::LevelManager::THIS) return;
    for (const auto& flight : Core::LevelManager::THIS->animateItems)
        if (flight && flight->target) flights.push_back(flight);
}

bool WaitWhileCollect::IsDone() {
    return std::none_of(flights.begin(), flights.end(), [](const auto& flight) { return bool(flight); });
}

}  // namespace Brisvale::Scripts::System
