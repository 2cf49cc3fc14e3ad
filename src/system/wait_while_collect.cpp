// Waits while the target collect flights that were in progress when the wait began are still flying.
#include "system/wait_while_collect.h"

#include <algorithm>

#include "targets/animate_items.h"

namespace Brisvale::Scripts::System {

WaitWhileCollect::WaitWhileCollect(std::span<const Platform::Ref<TargetScripts::AnimateItems>> flightsNow) {
    for (const auto& flight : flightsNow)
        if (flight && flight->target) flights.push_back(flight);
}

bool WaitWhileCollect::IsDone() {
    return std::none_of(flights.begin(), flights.end(), [](const auto& flight) { return bool(flight); });
}

}  // namespace Brisvale::Scripts::System
