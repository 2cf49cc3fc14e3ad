// Waits while the given pieces are destroyed in sequence by the destroying pipeline.
#pragma once

#include <memory>
#include <vector>

#include "items/delays.h"
#include "items/items_types.h"
#include "platform/ref.h"
#include "platform/wait_condition.h"

namespace Brisvale::Scripts::System {

class WaitWhileDestroyPipeline : public Platform::WaitCondition {
public:
    // Queues the pieces as one bunch at once.
    WaitWhileDestroyPipeline(std::vector<Platform::Ref<Items::Item>> items, Items::Delays delays);
    bool IsDone() override;

private:
    // Shared with the bunch's callback, which may run after the waiting routine has ended.
    std::shared_ptr<bool> finished = std::make_shared<bool>(false);
};

}  // namespace Brisvale::Scripts::System
