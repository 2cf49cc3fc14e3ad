// Waits while the target collect flights that were in progress when the wait began are still flying.
#pragma once

#include <span>
#include <vector>

#include "platform/ref.h"
#include "platform/wait_condition.h"
#include "targets/targets_types.h"

namespace Brisvale::Scripts::System {

class WaitWhileCollect : public Platform::WaitCondition {
public:
    // Waits on the flights given that count for a target (the level's flights when the wait starts).
    explicit WaitWhileCollect(std::span<const Platform::Ref<TargetScripts::AnimateItems>> flightsNow);
    bool IsDone() override;

private:
    std::vector<Platform::Ref<TargetScripts::AnimateItems>> flights;
};

}  // namespace Brisvale::Scripts::System
