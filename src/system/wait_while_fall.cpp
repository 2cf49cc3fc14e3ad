// Waits while any piece that was on the current field when the wait began is still falling.
#include "system/wait_while_fall.h"

#include <utility>

#include "items/item.h"
#include "platform/game_object.h"
#include "platform/spare_vectors.h"

namespace Brisvale::Scripts::System {

WaitWhileFall::WaitWhileFall(std::vector<Platform::Ref<Items::Item>> pieces) : items(std::move(pieces)) {}

WaitWhileFall::~WaitWhileFall() {
    Platform::SpareVectors<Platform::Ref<Items::Item>>::Give(std::move(items));
}

bool WaitWhileFall::IsDone() {
    for (const auto& ref : items) {
        const Items::Item* item = ref.get();
        if (item && item->gameObject()->activeInHierarchy() && item->falling) return false;
    }
    return true;
}

}  // namespace Brisvale::Scripts::System
