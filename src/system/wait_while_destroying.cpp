// Waits while pieces of the current field are being destroyed; after 1 s the stuck ones are destroyed
// again on every test.
#include "system/wait_while_destroying.h"

#include <utility>

#include "items/item.h"
#include "platform/game_object.h"
#include "platform/spare_vectors.h"
#include "platform/time.h"

namespace Brisvale::Scripts::System {

WaitWhileDestroying::WaitWhileDestroying(std::vector<Platform::Ref<Items::Item>> pieces)
    : startTime(Platform::Time::time()), items(std::move(pieces)) {}

WaitWhileDestroying::~WaitWhileDestroying() {
    Platform::SpareVectors<Platform::Ref<Items::Item>>::Give(std::move(items));
}

bool WaitWhileDestroying::IsDone() {
    const bool force = Platform::Time::time() - startTime > forceAfterSeconds;
    bool done = true;
    for (const auto& ref : items) {
        Items::Item* item = ref.get();
        if (!item || !item->gameObject()->activeInHierarchy() || !item->destroying) continue;
        done = false;
        if (!force) break;
        item->destroying = false;
        item->DestroyItem(false, true, nullptr, false);
    }
    return done;
}

}  // namespace Brisvale::Scripts::System
