// Destroys queued bunches of pieces one by one, in arrival order.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "items/delays.h"
#include "items/destroy_bunch.h"
#include "items/items_types.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace Brisvale::Scripts::Items {

// One endless routine works the queue: a bunch is finished (its callback run) before the next starts.
class DestroyingPipeline : public Platform::Component {
public:
    static inline Platform::Ref<DestroyingPipeline> THIS;

    std::deque<DestroyBunch> pipeline;

    // Queues a copy of the list; callback runs when the bunch is done.
    void DestroyItems(std::vector<Platform::Ref<Item>> items, Delays delays, std::function<void()> callback);

protected:
    // A second pipeline removes itself.
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Platform::Routine Run();
};

}  // namespace Brisvale::Scripts::Items
