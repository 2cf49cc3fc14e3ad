// Waits while the given pieces are destroyed in sequence by the destroying pipeline.
#include "system/wait_while_destroy_pipeline.h"

#include <utility>

#include "items/destroying_pipeline.h"
#include "items/item.h"
#include "platform/debug_log.h"

namespace Brisvale::Scripts::System {

// Hands the pieces to the pipeline on construction, together with a callback that raises a shared
// flag, and from then on IsDone() just reads that flag.
WaitWhileDestroyPipeline::WaitWhileDestroyPipeline(std::vector<Platform::Ref<Items::Item>> items,
                                                   Items::Delays delays) {
    Items::DestroyingPipeline* pipeline = Items::DestroyingPipeline::THIS.get();
    if (!pipeline) {
        Platform::Debug::LogError(
            "WaitWhileDestroyPipeline: there is no destroying pipeline; nothing is destroyed");
        *finished = true;
        return;
    }
    pipeline->DestroyItems(std::move(items), delays, [flag = finished] { *flag = true; });
}

bool WaitWhileDestroyPipeline::IsDone() {
    return *finished;
}

}  // namespace Brisvale::Scripts::System
