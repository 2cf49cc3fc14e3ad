// One queued group of pieces for the destroying pipeline, with its waits and completion callback.
#pragma once

#include <functional>
#include <vector>

#include "items/delays.h"
#include "items/items_types.h"
#include "platform/ref.h"

namespace Brisvale::Scripts::Items {

struct DestroyBunch {
    std::vector<Platform::Ref<Item>> items;
    std::function<void()> callback;  // may be empty
    Delays delays;
};

}  // namespace Brisvale::Scripts::Items
